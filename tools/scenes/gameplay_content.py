#!/usr/bin/env python3
"""The driving-gameplay content of a level: the stunt zones and their three viewpoints,
the grip zones, a boost pickup, an obstacle and a spike strip (both sliding to and
fro), the delivery zone with its final camera, and the HUD's points panel, failure
text, parking bar and driving gauges.

`add_to_gameplay(objects)` puts them into the gameplay scene's object list; the scene
script (make_flow_scenes.py) calls it, so edit here and run that script.
"""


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


def road_pieces(parent, at, lane, hud, controls, camera):
    """Zones and hazards along a straight road down +Z; `at(z)` gives the distance of each
    along the road from its start, `lane` the side lanes' offset from the middle."""
    views = (parent + "/" if parent else "") + "StuntViews"
    # The zones the truck's own behaviours hear reach up to its chassis but not to its cab:
    # each collider in a zone is one contact, and a stunt's end or a spike strip must count
    # once. Only the boost pickup reaches the cab, the collider it looks for.
    wide = [2 * lane + 6, ZONE_HEIGHT, 2]
    return [
        obj("GripZone", parent, [trigger(wide)], tag="DownForce", position=[0, ZONE_Y, at(15)]),
        obj("Nitro", parent, [trigger([8, 4, 2]),
                              {"type": "SpriteRenderer", "sprite": "nitro", "color": BOOST_BLUE,
                               "size": [1.5, 1.5]},
                              {"type": "nos", "Max": 80}], position=[0, 1.5, at(35)]),
        obj("StuntStart", parent, [trigger(wide)], tag="start_stunt", position=[0, ZONE_Y, at(55)]),
        obj("StuntEnd", parent, [trigger(wide)], tag="End_stunt", position=[0, ZONE_Y, at(105)]),
        obj("StuntViews", parent),
        obj("One", views, position=[lane + 7, 7, at(65)]),
        obj("Two", views, position=[-lane - 7, 9, at(90)]),
        obj("Three", views, position=[0, 24, at(115)]),
        obj("GripEnd", parent, [trigger(wide)], tag="UpForce", position=[0, ZONE_Y, at(115)]),
        # Hazards in the side lanes: the straight line down the middle passes them.
        obj("Barrier", parent, [
            trigger([3, 3, 1]), shape([3, 3, 1], [0.9, 0.15, 0.1, 1]),
            {"type": "Animation", "clip": "sway", "slide": {"travel": [1.5, 0, 0], "period": 3}},
            {"type": "FailScript", "FailPanel": hud + "/FailPanel", "FailText": hud + "/FailText",
             "rcpanel": controls, "vhxcam": camera}], position=[-lane, 1.5, at(130)]),
        obj("SpikeStrip", parent, [
            {"type": "Animation", "clip": "slide", "slide": {"travel": [1.5, 0, 0], "period": 4}}],
            position=[lane, 0.2, at(145)]),
        obj("Spikes", (parent + "/" if parent else "") + "SpikeStrip",
            [trigger([3, ZONE_HEIGHT + 0.6, 2]), shape([3, 0.3, 2], [0.3, 0.3, 0.35, 1])], tag="Sspikes"),
    ], views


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


def add_to_gameplay(objects, trucks=10):
    """Wires the gameplay content into the gameplay scene's objects (level 0 carries the
    zones and hazards; the end point is the delivery zone)."""
    hud, controls, camera, level = "HUD", "HUD/RcPanel", "VHXCamera", "Levels/Level0"
    pieces, views = road_pieces(level, lambda z: z, 9, hud, controls, camera)
    for i in range(trucks):
        truck_parts(objects, "Truck%d" % i, camera, hud, controls, views)
        cab_collider(objects, "Truck%d" % i)
    camera_parts(objects, camera)
    find(objects, "CarsCam").setdefault("components", []).append(
        {"type": "camorbit", "target": "GarageCentre"})
    insert_after(objects, "CarsCam", [obj("GarageCentre", position=[0, 1, 0])])
    comps, children = delivery_zone("Endpoint", hud, controls, camera)
    find(objects, "Endpoint")["components"].extend(comps)
    insert_after(objects, "Endpoint", children)
    insert_after(objects, level, pieces)
    # Below the result panels, so they draw over it.
    first_panel = min(i for i, o in enumerate(objects) if path(o) == hud + "/CompletePanel")
    objects[first_panel:first_panel] = result_pieces(hud)
    insert_after(objects, controls, gauges(controls, 170, 40))
    # After the HUD's behaviour, which shows the chosen truck and with it its marker.
    objects.append(obj("BoostMarker", components=[{"type": "newone"}]))


