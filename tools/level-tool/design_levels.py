#!/usr/bin/env python3
"""Writes content/levels/level_NN.json from the route designs below.

Each design is a list of pieces. Two straights marked "A" and "B" have lengths the
script solves so the route ends exactly on the level's end point; pieces whose rise
is "auto" share the height still needed, in proportion to their lengths. Levels 0
to 4 end wherever their road ends (their end markers are ours). Run it after
changing a design, then `level-tool check`.
"""
import json
import math
import os
import sys

GARAGE = (2600.0, 0.0, -300.0)
GARAGE_HEADING = 0.0
# Every route but level 0 bends right out of the garage first, onto the heading the
# designs below start from.
LEAVE_GARAGE_TURN = 45.0
WIDTH = 9.0

END = {5: ((2283, -2.3, -631), 270), 6: ((2551, 152, -19), 180), 7: ((2861, -25, -5), 180),
       8: ((2865, -50, 34.7), 180), 9: ((2283, -2.3, -631), 270),
       10: ((2944, -213, 202.5), 180), 11: ((2641, 101, -86), 180),
       12: ((2304, -380, 103), 180), 13: ((2407, -28, -653.3), 270),
       14: ((4782, -339, 181), 180)}


def S(length, rise=0.0, **kw):
    return dict(kind="straight", length=length, rise=rise, **kw)


def C(length, turn, bank=0.0, rise=0.0, **kw):
    return dict(kind="curve", length=length, turn=turn, bank=bank, rise=rise, **kw)


def SL(length, rise, **kw):
    return dict(kind="slope", length=length, rise=rise, **kw)


def JUMP(ramp=12.0, lift=2.0, gap=12.0, drop=-1.0, landing=30.0):
    return [dict(kind="ramp", length=ramp, rise=lift), dict(kind="gap", length=gap, rise=drop),
            S(landing)]


def PL(length, width=3.5):
    return dict(kind="plank", length=length, rise=0.0, width=width)


def HELIX(turns, radius, rise, direction=1):
    """Whole turns of a spiral, one curve piece per quarter, sharing the rise."""
    quarters = int(round(turns * 4))
    length = 0.5 * math.pi * radius
    return [C(length, 90.0 * direction, bank=4.0, rise=rise / quarters if rise != "auto" else "auto")
            for _ in range(quarters)]


def fwd(h):
    r = math.radians(h)
    return (math.sin(r), math.cos(r))


def walk(pieces, lengths):
    """End position on the ground plan and heading, for given lengths of A and B."""
    x, z = GARAGE[0], GARAGE[2]
    h = GARAGE_HEADING
    for p in pieces:
        length = lengths.get(p["length"], 0.0) if isinstance(p["length"], str) else p["length"]
        if p["kind"] == "curve":
            t = math.radians(p["turn"])
            chord = length * (math.sin(t / 2) / (t / 2))
            dx, dz = fwd(h + p["turn"] / 2)
            x, z = x + chord * dx, z + chord * dz
            h += p["turn"]
        else:
            dx, dz = fwd(h)
            x, z = x + length * dx, z + length * dz
    return x, z, h


def solve(pieces, end):
    x0, z0, _ = walk(pieces, {"A": 0.0, "B": 0.0})
    xa, za, _ = walk(pieces, {"A": 1.0, "B": 0.0})
    xb, zb, _ = walk(pieces, {"A": 0.0, "B": 1.0})
    ua, va = xa - x0, za - z0
    ub, vb = xb - x0, zb - z0
    det = ua * vb - ub * va
    rx, rz = end[0] - x0, end[2] - z0
    a = (rx * vb - ub * rz) / det
    b = (ua * rz - rx * va) / det
    return a, b


def finish(level, pieces, items):
    named = [p for p in pieces if isinstance(p["length"], str)]
    lengths = {}
    if level in END:
        end, heading = END[level]
        a, b = solve(pieces, end)
        if a < 10 or b < 10:
            sys.exit(f"level {level}: the design needs A = {a:.1f} m and B = {b:.1f} m")
        lengths = {"A": a, "B": b}
        x, z, h = walk(pieces, lengths)
        if abs(((h - heading + 180) % 360) - 180) > 0.01:
            sys.exit(f"level {level}: the design ends heading {h % 360}, not {heading}")
    for p in named:
        p["length"] = round(lengths[p["length"]], 3)
    fixed = sum(p["rise"] for p in pieces if p["rise"] != "auto")
    auto = [p for p in pieces if p["rise"] == "auto"]
    if level in END:
        needed = END[level][0][1] - GARAGE[1] - fixed
        share = sum(p["length"] for p in auto)
        if abs(needed) > 1e-6 and not auto:
            sys.exit(f"level {level}: {needed:.1f} m of height left and no auto pieces")
        for p in auto:
            p["rise"] = round(needed * p["length"] / share, 4)
    else:
        for p in auto:
            p["rise"] = 0.0
    # Rounding the auto rises must not leave the end off by more than a centimetre.
    if auto and level in END:
        total = sum(p["rise"] for p in pieces)
        auto[-1]["rise"] = round(auto[-1]["rise"] + END[level][0][1] - GARAGE[1] - total, 4)
    x, z, h = walk(pieces, {})
    y = GARAGE[1] + sum(p["rise"] for p in pieces)
    end = END[level] if level in END else ((round(x, 3), round(y, 3), round(z, 3)), round(h % 360, 3))
    starts = []
    d = 0.0
    for p in pieces:
        starts.append(d)
        d += p["length"]
    out_items = []
    for kind, index, fraction, offset, *length in items:
        entry = {"kind": kind, "at": round(starts[index] + fraction * pieces[index]["length"], 2)}
        if offset:
            entry["offset"] = offset
        if length:
            entry["length"] = length[0]
        out_items.append(entry)
    return {"level": level,
            "start": {"position": list(GARAGE), "heading": GARAGE_HEADING},
            "end": {"position": list(end[0]), "heading": end[1] % 360},
            "width": WIDTH, "surface": "Asphalt",
            "pieces": [piece_json(p) for p in pieces], "items": out_items}


def piece_json(p):
    out = {p["kind"]: round(p["length"], 3)}
    if p["kind"] == "curve":
        out["turn"] = p["turn"]
        if p["bank"]:
            out["bank"] = p["bank"]
    if p["rise"]:
        out["rise"] = round(p["rise"], 4)
    if "width" in p:
        out["width"] = p["width"]
    return out


def flat(*parts):
    result = []
    for part in parts:
        result.extend(part if isinstance(part, list) else [part])
    return result


DESIGNS = {
    # Level 0 teaches every zone on one straight, hazards kept to the side lanes.
    # Level 0 teaches every zone on one straight, hazards kept to the side lanes.
    0: (flat(S(350)),
        [("downforce", 0, 115 / 350, 0, 100), ("pickup", 0, 135 / 350, 0),
         ("stunt", 0, 155 / 350, 0, 50), ("obstacle", 0, 230 / 350, -2.5),
         ("spikes", 0, 245 / 350, 2.5)]),
    1: (flat(S(50), C(70, -60), S(80), C(70, 60), S(80)), [("pickup", 2, 0.5, 0)]),
    2: (flat(S(40), C(60, 90), S(60, 4), S(60), C(60, -90), S(60)), [("pickup", 2, 0.3, 0)]),
    3: (flat(S(60), C(80, -90), SL(80, 8), S(40), C(80, 90), S(90)),
        [("pickup", 1, 0.8, 0), ("spikes", 3, 0.5, 3)]),
    4: (flat(S(80), C(70, 60), S(60), C(100, -120), SL(60, -6), S(100)),
        [("spikes", 2, 0.5, -3), ("pickup", 4, 0.3, 0), ("downforce", 3, 0.1, 0, 80)]),
    5: (flat(S(30), C(150, -180, bank=5), S("A", "auto"), C(70, -45), S("B", "auto"),
             C(70, 90), S(40)),
        [("pickup", 2, 0.3, 0), ("spikes", 2, 0.7, 2.5), ("obstacle", 4, 0.5, -2.5)]),
    6: (flat(S(80, "auto"), C(60, -45), S("A", "auto"), HELIX(3, 45, "auto", -1), S(60, "auto"),
             C(90, -90), S("B", "auto"), C(70, -90), S(40)),
        [("pickup", 0, 0.3, 0), ("downforce", 3, 0.0, 0, 250), ("spikes", 17, 0.5, -2.5)]),
    7: (flat(S(40), C(60, -45), S("A", "auto"), JUMP(), C(90, 90), S("B", "auto"), C(90, 90), S(40)),
        [("pickup", 2, 0.5, 0), ("upforce", 2, 0.9, 0, 12), ("stunt", 3, 0.0, 0, 50),
         ("spikes", 7, 0.5, 2.5)]),
    8: (flat(S(40, "auto"), C(60, -45, rise="auto"), S("A", "auto"), JUMP(), S(40),
             JUMP(gap=14), C(90, 90, rise="auto"), S("B", "auto"), C(90, 90, rise="auto"),
             S(40, "auto")),
        [("pickup", 2, 0.5, 0), ("stunt", 3, 0.0, 0, 50), ("pickup", 6, 0.2, 0),
         ("stunt", 7, 0.0, 0, 50), ("obstacle", 11, 0.3, 2.5), ("spikes", 11, 0.7, -2.5)]),
    9: (flat(S(30), C(150, -180, bank=5), S(100), JUMP(), PL(40), S("A", "auto"), C(70, -45),
             S("B", "auto"), C(70, 90), S(40)),
        [("pickup", 2, 0.5, 0), ("stunt", 3, 0.0, 0, 50), ("spikes", 7, 0.5, -2.5)]),
    10: (flat(S(40, "auto"), C(60, -45), S("A", "auto"), HELIX(3, 50, "auto"), S(100), JUMP(),
              C(90, 90), S("B", "auto"), C(90, 90), S(40)),
         [("downforce", 3, 0.0, 0, 300), ("pickup", 15, 0.5, 0), ("stunt", 16, 0.0, 0, 50),
          ("spikes", 20, 0.5, 2.5)]),
    11: (flat(S("A", "auto"), C(60, -45), S("B", "auto"), HELIX(2, 45, "auto"), PL(30),
              C(150, -180, bank=5), S(40)),
         [("pickup", 0, 0.2, 0), ("spikes", 0, 0.7, -2.5), ("downforce", 3, 0.0, 0, 300),
          ("obstacle", 13, 0.5, 2.5)]),
    12: (flat(S(40, "auto"), C(60, -45), S("A", "auto"), HELIX(6, 55, "auto", -1), S(120),
              JUMP(gap=14), C(90, -90), S("B", "auto"), C(70, -90), S(40)),
         [("downforce", 3, 0.0, 0, 400), ("pickup", 27, 0.4, 0), ("stunt", 28, 0.0, 0, 50),
          ("obstacle", 32, 0.5, 2.5), ("spikes", 34, 0.5, -2.5)]),
    13: (flat(S(150), C(150, -180, bank=5), C(80, -45), S(100), JUMP(), PL(40), S("A", "auto"),
              C(80, 45), S(60), C(80, 45), S("B", "auto")),
         [("pickup", 3, 0.5, 0), ("stunt", 4, 0.0, 0, 50), ("spikes", 8, 0.5, -2.5),
          ("obstacle", 12, 0.5, 2.5)]),
    14: (flat(S("A", "auto"), C(60, 45), S(100, "auto"), JUMP(), S(100), JUMP(gap=14),
              C(100, -45), HELIX(4, 55, "auto"), S(150), PL(60), S(150, "auto"), JUMP(gap=16),
              C(100, 45), S("B", "auto"), C(90, 90), S(40)),
         [("pickup", 2, 0.5, 0), ("stunt", 3, 0.0, 0, 50), ("pickup", 6, 0.3, 0),
          ("stunt", 7, 0.0, 0, 50), ("downforce", 11, 0.0, 0, 300), ("spikes", 27, 0.5, 2.5),
          ("obstacle", 29, 0.3, -2.5), ("pickup", 29, 0.6, 0), ("upforce", 29, 0.9, 0, 15),
          ("stunt", 30, 0.0, 0, 50)]),
}


def main():
    folder = os.path.join(os.path.dirname(__file__), "..", "..", "content", "levels")
    for level, (pieces, items) in DESIGNS.items():
        if level > 0:
            pieces = [C(60, LEAVE_GARAGE_TURN)] + pieces
            items = [(kind, index + 1, *rest) for kind, index, *rest in items]
        document = finish(level, [dict(p) for p in pieces], items)
        with open(os.path.join(folder, f"level_{level:02d}.json"), "w") as f:
            f.write(format_level(document))


def format_level(document):
    """One piece or item per line: a level reads as a list of what the road does."""
    lines = ["{"]
    for key in ("level", "start", "end", "width", "surface"):
        lines.append(f'  "{key}": {json.dumps(document[key])},')
    lines.append('  "pieces": [')
    lines.append(",\n".join("    " + json.dumps(p) for p in document["pieces"]))
    lines.append("  ],")
    lines.append('  "items": [')
    lines.append(",\n".join("    " + json.dumps(i) for i in document["items"]))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main()
