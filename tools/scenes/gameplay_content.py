#!/usr/bin/env python3
"""The driving-gameplay content of a level: the stunt zones and their three viewpoints,
the grip zones, a boost pickup, an obstacle and a spike strip (both sliding to and
fro), the delivery zone with its final camera, and the HUD's points panel, failure
text, parking bar and driving gauges.

`add_to_gameplay(objects)` puts them into the gameplay scene's object list; the scene
script (make_flow_scenes.py) calls it, so edit here and run that script.
"""


import math

from level_content import Route, load_level

PANEL = [0.05, 0.07, 0.1, 0.9]
# Zones along the road span 0.1 to 1.1 m above it: a truck's chassis (from about 0.7 m)
# passes through them, its cab (from about 1.4 m) passes over.
ZONE_Y = 0.6
ZONE_HEIGHT = 1.0
BOOST_BLUE = [0.2, 0.6, 1, 1]

# ---- pieces --------------------------------------------------------------------------


def rect(x, y, w, h):
    """A widget centred at (x, y) from its parent's top-left, y down, w by h canvas units."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def text(words, size=28, align=1, color=None):
    t = {"type": "Text", "text": words, "fontSize": size, "alignment": align}
    if color:
        t["color"] = color
    return t


def trigger(size):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size)}


def shape(size, color, kind=0, center=(0, 0, 0)):
    return {"type": "ShapeRenderer", "shape": kind, "size": list(size), "color": list(color),
            "center": list(center)}


def obj(name, parent=None, components=(), active=True, tag=None, position=None, rotation=None):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = list(position)
    if rotation is not None:
        t["rotation"] = list(rotation)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    return o


def path(o):
    return (o.get("parent", "") + "/" + o["name"]).lstrip("/")


def find(objects, wanted):
    return next(o for o in objects if path(o) == wanted)


def insert_after(objects, wanted, new):
    """After the object and its descendants, so parents stay before their children."""
    last = max(i for i, o in enumerate(objects)
               if path(o) == wanted or path(o).startswith(wanted + "/"))
    objects[last + 1:last + 1] = new


# ---- the truck, its camera and the level's road --------------------------------------


def truck_parts(objects, truck, camera, hud, controls, views):
    """The truck's gameplay behaviours, its cab collider and its blast."""
    find(objects, truck)["components"].extend([
        {"type": "PlayerCar", "Player_Car_Camera": camera, "stunt_point_One": views + "/One",
         "Stunt_Point_Two": views + "/Two", "Stunt_Point_Three": views + "/Three"},
        {"type": "Pplayer", "FailPanel": hud + "/FailPanel", "FailText": hud + "/FailText",
         "rcpanel": controls, "blastobj": truck + "/Blast"},
        {"type": "HandleTyreGrip", "enabled": False},
    ])
    insert_after(objects, truck, [
        obj("Blast", truck, [shape([3, 3, 3], [1, 0.45, 0.05, 1], 1)], active=False,
            position=[0, 1, 2.5])])


def cab_collider(objects, truck):
    """A collider below the truck's root: boost pickups look for the truck as its root."""
    cab = find(objects, truck + "/Cab")
    size = next((c["size"] for c in cab.get("components", []) if c["type"] == "ShapeRenderer"),
                [2.0, 1.0, 1.6])
    cab.setdefault("components", []).append({"type": "BoxCollider", "size": size})


def camera_parts(objects, camera):
    comps = find(objects, camera).setdefault("components", [])
    if not any(c["type"] == "Camera" for c in comps):
        comps.append({"type": "Camera", "fieldOfView": 60, "farClip": 3000})
    comps.append({"type": "SmoothFollow1", "enabled": False})


def level_pieces(number, parent, hud, controls, camera, views):
    """The zones and hazards a level file lists, placed along its route. The first of each
    kind keeps its plain name ("Nitro", "StuntStart"), later ones are numbered."""
    level = load_level(number)
    route = Route(level)
    counts = {}

    def name(base):
        counts[base] = counts.get(base, 0) + 1
        return base if counts[base] == 1 else f"{base}{counts[base]}"

    def zone(base, tag, at, children=(), components=()):
        position, heading = route.place(at, up=ZONE_Y)
        width = route.at(at)[2] + 2
        # The zones the truck's own behaviours hear reach up to its chassis but not to its
        # cab: each collider in a zone is one contact, and a stunt's end must count once.
        zone_name = name(base)
        return [obj(zone_name, parent, [trigger([width, ZONE_HEIGHT, 2]), *components], tag=tag,
                    position=position, rotation=[0, heading, 0]),
                *[child(f"{parent}/{zone_name}") for child in children]]

    pieces = []
    for item in level["items"]:
        kind, at, offset = item["kind"], item["at"], item.get("offset", 0.0)
        length = item.get("length", 0.0)
        if kind == "downforce":
            pieces += zone("GripZone", "DownForce", at) + zone("GripEnd", "UpForce", at + length)
        elif kind == "upforce":
            pieces += zone("GripEnd", "UpForce", at)
        elif kind == "pickup":
            position, heading = route.place(at, offset, up=1.5)
            pieces.append(obj(name("Nitro"), parent, [
                trigger([8, 4, 2]),
                {"type": "SpriteRenderer", "sprite": "nitro", "color": BOOST_BLUE,
                 "size": [1.5, 1.5]},
                {"type": "nos", "Max": 80}], position=position, rotation=[0, heading, 0]))
        elif kind == "stunt":
            # Three viewpoints around the stunt: right and low, left and higher, overhead.
            marks = [("One", 7, 7, 10), ("Two", -7, 9, 35), ("Three", 0, 24, 60)]
            children = [
                (lambda zone_path, m=m: obj(m[0], zone_path,
                                            position=_local(route, at, m, ZONE_Y)))
                for m in marks]
            pieces += zone("StuntStart", "start_stunt", at, children,
                           [{"type": "StuntViewpoints", "views": views}])
            pieces += zone("StuntEnd", "End_stunt", at + length)
        elif kind == "obstacle":
            position, heading = route.place(at, offset, up=1.5)
            pieces.append(obj(name("Barrier"), parent, [
                trigger([3, 3, 1]), shape([3, 3, 1], [0.9, 0.15, 0.1, 1]),
                # It slides along its own lane, so the lane beside it stays free.
                {"type": "Animation", "clip": "sway",
                 "slide": {"travel": along(heading, 3), "period": 3}},
                {"type": "FailScript", "FailPanel": hud + "/FailPanel",
                 "FailText": hud + "/FailText", "rcpanel": controls, "vhxcam": camera}],
                position=position, rotation=[0, heading, 0]))
        elif kind == "spikes":
            position, heading = route.place(at, offset, up=0.2)
            strip = name("SpikeStrip")
            pieces += [
                obj(strip, parent, [{"type": "Animation", "clip": "slide",
                                     "slide": {"travel": along(heading, 2), "period": 4}}],
                    position=position, rotation=[0, heading, 0]),
                obj("Spikes", f"{parent}/{strip}",
                    [trigger([3, ZONE_HEIGHT + 0.6, 2]), shape([3, 0.3, 2], [0.3, 0.3, 0.35, 1])],
                    tag="Sspikes"),
            ]
    return pieces


def along(heading, metres):
    """A slide's travel (in its parent's frame, which is the world's) along the road."""
    h = math.radians(heading)
    return [round(math.sin(h) * metres, 3), 0, round(math.cos(h) * metres, 3)]


def _local(route, at, mark, zone_up):
    """A viewpoint marker's place in its stunt zone's own frame (the zone faces the road)."""
    _, right, up, ahead = mark
    return [right, up - zone_up, ahead]


def boundary(hud, controls, camera):
    """A catch plane under the whole world: a truck that leaves the road fails the level
    instead of falling for ever. The HUD moves it lower for the levels that go lower."""
    return [{"type": "BoxCollider", "isTrigger": True, "center": [0, -10, 0],
             "size": [40000, 20, 40000]},
            {"type": "FailScript", "FailPanel": hud + "/FailPanel", "FailText": hud + "/FailText",
             "rcpanel": controls, "vhxcam": camera}]


def delivery_zone(zone, hud, controls, camera):
    """The behaviour of the delivery zone on `zone` and its final camera and flag."""
    comps = [
        {"type": "Animator", "states": [{"name": "Idle"}]},
        {"type": "ParkingbarScript", "ParkingBar": hud + "/ParkingBar", "PBar": hud + "/ParkingBar",
         "CompletePanel": hud + "/CompletePanel", "rcpanel": controls,
         "PointsPanel": hud + "/PointsPanel", "TimeSlider": hud + "/PointsPanel/TimeSlider",
         "StuntsSlider": hud + "/PointsPanel/StuntsSlider",
         "BonusSlider": hud + "/PointsPanel/BonusSlider",
         "TTimeText": hud + "/PointsPanel/TimeCount", "SStuntsText": hud + "/PointsPanel/StuntsCount",
         "BBonusText": hud + "/PointsPanel/BonusCount", "cashEarned": hud + "/PointsPanel/Total",
         "anim": zone, "vhxcam": camera, "finalCam": zone + "/FinalCam", "shashka": zone + "/Shashka"},
    ]
    children = [
        obj("FinalCam", zone, [{"type": "Camera", "depth": 10, "farClip": 3000}], active=False,
            position=[16, 9, -16], rotation=[22, -45, 0]),
        obj("Shashka", zone, [shape([12, 1.2, 0.2], [0.95, 0.95, 0.95, 1])], active=False,
            position=[0, 6, 7]),
    ]
    return comps, children


# ---- the HUD -------------------------------------------------------------------------


def result_pieces(hud):
    """The parking bar, the failure text and the points panel with its three counts."""
    points = hud + "/PointsPanel"
    pieces = [
        obj("ParkingBar", hud, [rect(640, 90, 300, 24), {"type": "Slider", "interactable": False}],
            active=False),
        obj("FailText", hud, [rect(640, 200, 700, 80), text("CRASHED!", 60, 1, [1, 0.3, 0.2, 1])],
            active=False),
        obj("PointsPanel", hud, [rect(640, 360, 560, 360), {"type": "Image", "color": PANEL}],
            active=False),
        obj("Title", points, [rect(280, 30, 500, 50), text("DELIVERED!", 40)]),
    ]
    # Each slider's range reaches the largest target its count can draw.
    for name, top, y in [("Time", 100, 100), ("Stunts", 149, 160), ("Bonus", 49, 220)]:
        pieces += [
            obj(name + "Label", points, [rect(70, y, 120, 40), text(name.upper(), 26, 0)]),
            obj(name + "Slider", points, [rect(270, y, 260, 22),
                                          {"type": "Slider", "maxValue": top, "interactable": False}]),
            obj(name + "Count", points, [rect(460, y, 100, 40), text("+0", 28, 2)]),
        ]
    pieces += [
        obj("TotalLabel", points, [rect(120, 290, 200, 44), text("CASH EARNED", 28, 0)]),
        obj("Total", points, [rect(420, 290, 200, 44), text("", 34, 2, [1, 0.85, 0.2, 1])]),
    ]
    return pieces


def gauges(parent, x, y):
    """Speed, gear and the boost reserve of the truck being driven."""
    g = parent + "/Gauges"
    return [
        obj("Gauges", parent, [rect(x, y, 300, 70), {"type": "Image", "color": [0, 0, 0, 0.45]},
                               {"type": "DrivingGauges", "speedText": g + "/Speed",
                                "gearText": g + "/Gear", "boostGauge": g + "/Boost"}]),
        obj("Speed", g, [rect(100, 27, 190, 40), text("0 km/h", 28, 0)]),
        obj("Gear", g, [rect(250, 27, 80, 40), text("N", 30, 1)]),
        obj("Boost", g, [rect(150, 59, 280, 8),
                         {"type": "Image", "color": BOOST_BLUE, "imageType": 1}]),
    ]


# ---- the gameplay scene --------------------------------------------------------------


def add_to_gameplay(objects, trucks=10, levels=15, garage=(0, 0, 0)):
    """Wires the gameplay content into the gameplay scene's objects: each level's zones
    and hazards from its level file, the boundary, the delivery zone on the end point."""
    hud, controls, camera = "HUD", "HUD/RcPanel", "VHXCamera"
    views = "StuntViews"
    for i in range(trucks):
        truck_parts(objects, "Truck%d" % i, camera, hud, controls, views)
        cab_collider(objects, "Truck%d" % i)
    camera_parts(objects, camera)
    find(objects, "CarsCam").setdefault("components", []).append(
        {"type": "camorbit", "target": "GarageCentre"})
    insert_after(objects, "CarsCam", [obj("GarageCentre",
                                          position=[garage[0], garage[1] + 1, garage[2]])])
    comps, children = delivery_zone("Endpoint", hud, controls, camera)
    find(objects, "Endpoint")["components"].extend(comps)
    insert_after(objects, "Endpoint", children)
    for number in range(levels):
        level = f"Levels/Level{number}"
        insert_after(objects, level, level_pieces(number, level, hud, controls, camera, views))
    insert_after(objects, "Levels", [obj(views), obj("One", views), obj("Two", views),
                                     obj("Three", views)])
    find(objects, "Boundary").setdefault("components", []).extend(
        boundary(hud, controls, camera))
    # Below the result panels, so they draw over it.
    first_panel = min(i for i, o in enumerate(objects) if path(o) == hud + "/CompletePanel")
    objects[first_panel:first_panel] = result_pieces(hud)
    insert_after(objects, controls, gauges(controls, 170, 40))
    # After the HUD's behaviour, which shows the chosen truck and with it its marker.
    objects.append(obj("BoostMarker", components=[{"type": "newone"}]))


