#!/usr/bin/env python3
"""What each level file puts into the gameplay scene besides its road: its zones and
hazards (stunts with their viewpoints, grip zones, boost pickups, sliding obstacles and
spike strips) placed along the route by distance and offset.

The road itself is built by the game when a level is shown (the LevelRoad component
reads the same level file), so the scene stays small; the zones are scene objects
because they are wired to the HUD, the cameras and the trucks like any other. The route
is walked here exactly as the game walks it (levels/route.cpp), so both agree.
"""
import json
import math
from pathlib import Path

LEVELS_DIR = Path(__file__).resolve().parents[2] / "content" / "levels"
SAMPLE_SPACING = 1.0


def load_level(number):
    return json.loads((LEVELS_DIR / f"level_{number:02d}.json").read_text())


def _rise_share(kind, t):
    if kind == "slope":
        return t * t * (3 - 2 * t)
    if kind == "ramp":
        return t * t
    return t


class Route:
    """The centre line: (distance, x, y, z, heading, width, on_road) about every metre."""

    def __init__(self, level):
        x, y, z = level["start"]["position"]
        heading = level["start"]["heading"]
        width = level.get("width", 9.0)
        distance = 0.0
        self.samples = [(0.0, x, y, z, heading, width, True)]
        for piece in level["pieces"]:
            kind = next(k for k in piece if k not in ("turn", "rise", "width", "bank"))
            length = piece[kind]
            steps = max(1, math.ceil(length / SAMPLE_SPACING))
            ds = length / steps
            turn = piece.get("turn", 0.0) / steps if kind == "curve" else 0.0
            start_y = y
            for k in range(1, steps + 1):
                half = math.radians(turn) / 2
                chord = ds * (math.sin(half) / half if abs(half) > 1e-9 else 1.0)
                mid = math.radians(heading + turn / 2)
                x += chord * math.sin(mid)
                z += chord * math.cos(mid)
                heading += turn
                distance += ds
                y = start_y + piece.get("rise", 0.0) * _rise_share(kind, k / steps)
                self.samples.append((distance, x, y, z, heading,
                                     piece.get("width", width), kind != "gap"))

    def at(self, distance):
        """Position and heading on the centre line at `distance` metres."""
        for a, b in zip(self.samples, self.samples[1:]):
            if b[0] >= distance:
                t = (distance - a[0]) / max(1e-9, b[0] - a[0])
                pos = [a[i] + (b[i] - a[i]) * t for i in (1, 2, 3)]
                return pos, a[4] + (b[4] - a[4]) * t, b[5]
        last = self.samples[-1]
        return [last[1], last[2], last[3]], last[4], last[5]

    def place(self, distance, offset=0.0, up=0.0, ahead=0.0):
        """A point `offset` metres right of the centre line, `up` above it."""
        pos, heading, _ = self.at(distance + ahead)
        h = math.radians(heading)
        right = (math.cos(h), -math.sin(h))
        return [round(pos[0] + right[0] * offset, 3), round(pos[1] + up, 3),
                round(pos[2] + right[1] * offset, 3)], round(heading % 360, 3)
