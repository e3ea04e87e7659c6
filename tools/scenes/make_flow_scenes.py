#!/usr/bin/env python3
"""Writes the menu scene (content/scenes/gui.scene.json) and the gameplay scene
(content/scenes/gameplay.scene.json).

Both scenes repeat themselves a lot: fifteen level buttons on three pages, ten
complete trucks of about forty fields each, fifteen level roads whose vertices
follow from their end points. Written out by hand that is thousands of lines in
which one truck or one button can silently differ from the others; here each is
made by one function from one table. Edit this file, run it, and commit both the
script and the scenes it writes:

    python3 tools/scenes/make_flow_scenes.py          # writes the two scenes
    python3 tools/scenes/make_flow_scenes.py --check  # exit 1 when they are out of date
"""

import json
import math
import sys
from pathlib import Path

import gameplay_content

ROOT = Path(__file__).resolve().parents[2]
SCENES = ROOT / "content" / "scenes"

# ---- colours ---------------------------------------------------------------------------

WHITE = [1, 1, 1, 1]
DARK = [0.12, 0.13, 0.16, 1]
ORANGE = [0.93, 0.55, 0.12, 1]
BLUE = [0.16, 0.42, 0.78, 1]
GREEN = [0.18, 0.62, 0.30, 1]
RED = [0.78, 0.18, 0.16, 1]
GREY = [0.36, 0.38, 0.42, 1]
SHADE = [0.02, 0.03, 0.06, 0.72]
PANEL = [0.10, 0.14, 0.22, 0.94]

# ---- UI pieces -------------------------------------------------------------------------


def rect(x, y, w, h):
    """A widget centred at (x, y) of its parent, y down, w by h canvas units."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}


def image(color):
    return {"type": "Image", "color": color}


def text(label, size=28, color=WHITE, align=1):
    return {"type": "Text", "text": label, "fontSize": size, "color": color, "alignment": align}


def obj(name, parent=None, components=(), active=True, **extra):
    o = {"name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    return o


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument is not None:
        c["argument"] = str(argument)
    return c


def button(name, parent, x, y, w, h, label, calls, color=BLUE, size=28, active=True,
           interactable=True):
    b = {"type": "Button", "onClick": calls}
    if not interactable:
        b["interactable"] = False
    return obj(name, parent, [rect(x, y, w, h), image(color), b, text(label, size)], active)


def label(name, parent, x, y, w, h, words, size=28, color=WHITE, align=1, active=True):
    return obj(name, parent, [rect(x, y, w, h), text(words, size, color, align)], active)


def panel(name, parent, active=True, color=None, blocks=False):
    """A full-screen panel; `blocks` keeps presses from reaching controls beneath it."""
    comps = [full()]
    if color:
        comps.append(image(color))
    if blocks:
        comps.append({"type": "Button"})
    return obj(name, parent, comps, active)


def box(name, parent, x, y, w, h, color=PANEL, active=True):
    return obj(name, parent, [rect(x, y, w, h), image(color)], active)


# ---- the menu --------------------------------------------------------------------------

LEVELS = 15
LEVELS_PER_PAGE = 5
MENU = "Menu"


def gui_scene():
    objs = [
        obj("GUIs", components=[{
            "type": "GUIs",
            "MainPanel": f"{MENU}/MainPanel",
            "LevelPanal": f"{MENU}/LevelPage1",
            "LevelPanel2": f"{MENU}/LevelPage2",
            "levelPanel3": f"{MENU}/LevelPage3",
            "levels": f"{MENU}/LevelMap",
            "LoadingPanel": f"{MENU}/LoadingPanel",
            "QuitPanel": f"{MENU}/QuitPanel",
            "loadingbar": f"{MENU}/LoadingPanel/LoadingBar",
            "LevelNum": [level_button_path(i) for i in range(LEVELS)],
            "Cashin": f"{MENU}/CashBox/Cashin",
        }]),
        obj(MENU, components=[{"type": "Canvas"}]),
        panel("Background", MENU, color=[0.14, 0.30, 0.46, 1]),
    ]
    objs += main_panel()
    objs += level_map()
    objs += loading_panel()
    objs += quit_panel()
    objs += [
        box("CashBox", MENU, 1120, 50, 280, 64, DARK),
        label("CashCaption", f"{MENU}/CashBox", 80, 32, 140, 64, "CASH", 26, ORANGE),
        label("Cashin", f"{MENU}/CashBox", 200, 32, 140, 64, "0", 30),
    ]
    return {"objects": objs}


def main_panel():
    p = f"{MENU}/MainPanel"
    g = "GUIs"
    return [
        panel("MainPanel", MENU),
        label("Title", p, 640, 140, 900, 100, "HAUL ROAD", 84, ORANGE),
        label("Subtitle", p, 640, 215, 900, 50, "Truck Delivery", 34),
        button("Play", p, 640, 320, 400, 100, "PLAY",
               [call(g, "GUIs.PlayClickS"), call(g, "GUIs.OnPlay")], GREEN, 48),
        button("LevelMapButton", p, 380, 450, 300, 80, "LEVEL MAP", [call(g, "GUIs.PLAYERMODES")]),
        button("Missions", p, 640, 450, 200, 80, "MISSIONS", [call(g, "GUIs.MISSIONS")]),
        button("GameModes", p, 900, 450, 300, 80, "GAME MODES", [call(g, "GUIs.GAMEMODES")]),
        button("RateUs", p, 380, 560, 300, 80, "RATE US", [call(g, "GUIs.rateUs")], GREY),
        button("MoreGames", p, 640, 560, 200, 80, "MORE GAMES", [call(g, "GUIs.moreApps")], GREY,
               24),
        button("Quit", p, 900, 560, 300, 80, "QUIT", [call(g, "GUIs.OnQuit")], RED),
    ]


def level_page(index):
    return f"{MENU}/LevelPage{index + 1}"


def level_button_path(level):
    return f"{level_page(level // LEVELS_PER_PAGE)}/Level{level + 1}"


def level_map():
    g = "GUIs"
    objs = [
        panel("LevelMap", MENU, active=False, color=[0.20, 0.36, 0.22, 1]),
        box("Road", f"{MENU}/LevelMap", 640, 390, 1100, 24, [0.30, 0.30, 0.32, 1]),
        label("MapTitle", f"{MENU}/LevelMap", 640, 150, 900, 70, "SELECT A LEVEL", 56, ORANGE),
        label("MapHint", f"{MENU}/LevelMap", 640, 215, 900, 40,
              "Locked levels open when you finish the one before", 24),
    ]
    pages = [
        [("LevelBack", "< MENU", "GUIs.LevelBackbtn", 130), ("NextPage", "NEXT PAGE >",
                                                             "GUIs.levelp2", 1140)],
        [("PreviousPage", "< PAGE 1", "GUIs.levelp1", 140), ("NextPage", "NEXT PAGE >",
                                                            "GUIs.levelp3", 1140)],
        [("PreviousPage", "< PAGE 2", "GUIs.levelp3back", 140)],
    ]
    for page, controls in enumerate(pages):
        p = level_page(page)
        objs.append(panel(f"LevelPage{page + 1}", MENU, active=False))
        objs.append(label("PageNumber", p, 640, 640, 300, 50, f"PAGE {page + 1} OF 3", 28))
        for slot in range(LEVELS_PER_PAGE):
            level = page * LEVELS_PER_PAGE + slot
            objs.append(button(f"Level{level + 1}", p, 240 + 200 * slot, 390, 150, 150,
                               f"LEVEL\n{level + 1}", [call(g, "GUIs.LevelSelection", level)],
                               ORANGE, 36, interactable=False))
        for name, words, method, x in controls:
            objs.append(button(name, p, x, 640, 230, 70, words, [call(g, method)], BLUE, 26))
    return objs


def loading_panel():
    p = f"{MENU}/LoadingPanel"
    return [
        panel("LoadingPanel", MENU, active=False, color=[0.08, 0.10, 0.14, 1], blocks=True),
        label("LoadingText", p, 640, 300, 800, 80, "LOADING...", 56),
        obj("LoadingBar", p, [rect(640, 400, 720, 40),
                              {"type": "Slider", "minValue": 0, "maxValue": 20, "value": 0,
                               "interactable": False}]),
    ]


def quit_panel():
    p = f"{MENU}/QuitPanel"
    b = f"{p}/QuitBox"
    return [
        panel("QuitPanel", MENU, active=False, color=SHADE, blocks=True),
        box("QuitBox", p, 640, 360, 640, 320),
        label("QuitQuestion", b, 320, 100, 600, 80, "Do you want to quit the game?", 34),
        button("Yes", b, 170, 230, 220, 80, "YES, QUIT", [call("GUIs", "GUIs.OnQuitYes")], RED),
        button("No", b, 470, 230, 220, 80, "NO", [call("GUIs", "GUIs.OnQuitNo")], GREEN),
    ]


# ---- the gameplay scene ----------------------------------------------------------------

HUD = "HUD"
TRUCKS = 10
GARAGE_SPOT = [0, 0.67, 0]
ROAD_WIDTH = 24
# The garage camera looks at the truck's front quarter from above the UI's bottom row.
GARAGE_CAMERA = [7.5, 3.2, 8.5]

# One tuning for every truck for now; the columns a dearer truck will improve on.
TRUCK_TUNING = [
    {"engineTorque": 3000, "brakeTorque": 6000, "maxspeed": 130, "mass": 2200}
    for _ in range(TRUCKS)
]
TRUCK_COLOURS = [
    [0.80, 0.14, 0.10, 1], [0.95, 0.60, 0.10, 1], [0.95, 0.85, 0.20, 1], [0.30, 0.70, 0.25, 1],
    [0.15, 0.55, 0.75, 1], [0.20, 0.30, 0.80, 1], [0.55, 0.25, 0.75, 1], [0.85, 0.35, 0.60, 1],
    [0.90, 0.90, 0.92, 1], [0.15, 0.15, 0.17, 1],
]

# Where levels 0 to 4 end: their place markers (position, turn about the vertical axis).
MARKED_PLACES = [
    ([0, 0, 170], 0), ([70, 0, 260], 20), ([-90, 0, 320], 345), ([160, 0, 400], 30),
    ([-210, 0, 450], 330),
]
# Levels 5 to 14 end where the HUD puts their end point (flow/level_placement.cpp).
FIXED_ENDS = [
    [2283, -2.3, -631], [2551, 152, -19], [2861, -25, -5], [2865, -50, 34.7],
    [2283, -2.3, -631], [2944, -213, 202.5], [2641, 101, -86], [2304, -380, 103],
    [2407, -28, -653.3], [4782, -339, 181],
]


def wheel(truck, name, x, z):
    friction = {"extremumValue": 1, "asymptoteValue": 0.75, "stiffness": 1}
    return obj(name, truck, [
        {"type": "WheelCollider", "mass": 40, "radius": 0.5, "wheelDampingRate": 0.25,
         "suspensionDistance": 0.3, "forceAppPointDistance": 0.1, "center": [0, 0, 0],
         "suspensionSpring": {"spring": 70000, "damper": 7000, "targetPosition": 0.5},
         "forwardFriction": dict(friction, extremumSlip=0.2, asymptoteSlip=0.8),
         "sidewaysFriction": dict(friction, extremumSlip=0.25, asymptoteSlip=0.5)},
        {"type": "VHX_WheelCollider", "startSlipValue": 0.25, "TCSMinRPM": 10},
    ], transform={"position": [x, 0, z]})


def truck(index):
    name = f"Truck{index}"
    t = TRUCK_TUNING[index]
    colour = TRUCK_COLOURS[index]
    objs = [
        obj(name, None, [
            {"type": "Rigidbody", "mass": t["mass"], "drag": 0.01, "angularDrag": 0.05},
            {"type": "BoxCollider", "material": "Asphalt", "center": [0, 0.55, 0],
             "size": [2.2, 1.1, 5.4]},
            {"type": "ShapeRenderer", "shape": 0, "color": colour, "center": [0, 0.55, -0.6],
             "size": [2.2, 1.1, 4.2]},
            {"type": "VHX_CarControllerV3", "_wheelTypeChoise": 1,
             "engineTorque": t["engineTorque"], "brakeTorque": t["brakeTorque"],
             "maxspeed": t["maxspeed"], "totalGears": 6, "minEngineRPM": 900,
             "maxEngineRPM": 6500, "COM": f"{name}/COM",
             "FrontLeftWheelCollider": f"{name}/FL", "FrontRightWheelCollider": f"{name}/FR",
             "RearLeftWheelCollider": f"{name}/RL", "RearRightWheelCollider": f"{name}/RR",
             "useNOS": True},
        ], active=False, tag="Player", transform={"position": GARAGE_SPOT}),
        obj("Cab", name, [{"type": "ShapeRenderer", "shape": 0, "color": [0.85, 0.88, 0.92, 1],
                           "center": [0, 0, 0], "size": [2.1, 1.4, 1.3]}],
            transform={"position": [0, 1.5, 2.0]}),
        obj("COM", name, transform={"position": [0, -0.1, 0.2]}),
        wheel(name, "FL", -1.0, 1.7), wheel(name, "FR", 1.0, 1.7),
        wheel(name, "RL", -1.0, -1.6), wheel(name, "RR", 1.0, -1.6),
        obj("NitroMarker", name, tag="booost", transform={"position": [0, 0.6, -2.8]}),
        obj("Flame", f"{name}/NitroMarker", active=False),
        obj("Shadow", name, tag="shadow", transform={"position": [0, -0.6, 0]}),
    ]
    return objs


def road(start, end, flat_start=40.0, pad=30.0):
    """A strip from `start` to `end`: flat, then an even slope, then a flat pad around
    the end, so any truck drives from the garage straight onto it."""
    dx, dz = end[0] - start[0], end[2] - start[2]
    length = math.hypot(dx, dz)
    fx, fz = dx / length, dz / length
    rx, rz = fz, -fx  # to the right of the heading
    stations = [(0.0, start[1]), (flat_start, start[1]), (length - pad, end[1]),
                (length + pad, end[1])]
    vertices = []
    for d, y in stations:
        cx, cz = start[0] + fx * d, start[2] + fz * d
        h = ROAD_WIDTH / 2
        vertices.append([round(cx - rx * h, 3), y, round(cz - rz * h, 3)])
        vertices.append([round(cx + rx * h, 3), y, round(cz + rz * h, 3)])
    triangles = []
    for i in range(len(stations) - 1):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2
        triangles += [a, c, b, a, d, c]
    return {"type": "MeshCollider", "material": "Asphalt", "vertices": vertices,
            "triangles": triangles}


def level_ends():
    return [p for p, _ in MARKED_PLACES] + FIXED_ENDS


def world():
    objs = [
        obj("Lighting", components=[{"type": "SceneLighting", "ambientColor": [0.42, 0.44, 0.5, 1],
                                     "fog": True, "fogColor": [0.62, 0.74, 0.86, 1],
                                     "fogStart": 80, "fogEnd": 600}]),
        obj("Sun", components=[{"type": "DirectionalLight", "color": [1, 0.96, 0.88, 1],
                                "intensity": 0.9}], transform={"rotation": [45, 30, 0]}),
        obj("GaragePad", components=[{
            "type": "MeshCollider", "material": "Asphalt",
            "vertices": [[-40, -0.01, -40], [40, -0.01, -40], [40, -0.01, 40], [-40, -0.01, 40]],
            "triangles": [0, 2, 1, 0, 3, 2]}]),
        obj("CarsCam", components=[{"type": "Camera", "fieldOfView": 50, "depth": 1}],
            transform={"position": GARAGE_CAMERA, "rotation": look_rotation(GARAGE_CAMERA,
                                                                            [0, 1.6, 0.4])}),
        obj("VHXCamera", active=False, components=[{"type": "VHX_Camera", "followDistance": 20,
                                                     "height": 6}],
            transform={"position": [0, 6, -20]}),
        obj("Endpoint", components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [14, 4, 14]},
            {"type": "ShapeRenderer", "shape": 0, "color": [0.20, 0.80, 0.35, 1],
             "center": [0, 0.05, 0], "size": [14, 0.1, 14]}],
            transform={"position": MARKED_PLACES[0][0]}),
        obj("Flag", "Endpoint", [{"type": "ShapeRenderer", "shape": 1,
                                  "color": [0.95, 0.95, 0.95, 1], "size": [0.4, 8, 0.4],
                                  "center": [0, 4, 0]}], transform={"position": [6, 0, 6]}),
        obj("Boundary", transform={"position": [0, -500, 0]}),
        obj("LevelPlaces"),
    ]
    for i, (p, turn) in enumerate(MARKED_PLACES):
        objs.append(obj(f"Place{i}", "LevelPlaces",
                        transform={"position": p, "rotation": [0, turn, 0]}))
    objs.append(obj("Levels"))
    for i, end in enumerate(level_ends()):
        objs.append(obj(f"Level{i}", "Levels", active=False))
        objs.append(obj("Road", f"Levels/Level{i}", [road([0, 0, 0], end)]))
    for i in range(TRUCKS):
        objs += truck(i)
    return objs


def look_rotation(eye, target):
    dx, dy, dz = (target[k] - eye[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def garage_panel():
    p = f"{HUD}/CarSelectionPanel"
    u = "PlayUI"
    lock = f"{p}/Lock"
    cash = f"{p}/GarageCashBox"
    return [
        panel("CarSelectionPanel", HUD),
        label("GarageTitle", p, 640, 110, 600, 60, "GARAGE", 52, ORANGE),
        button("Previous", p, 110, 380, 150, 120, "< PREVIOUS\nTRUCK",
               [call(u, "PlayUI.PreviousModleBtn")], BLUE, 24),
        button("Next", p, 1170, 380, 150, 120, "NEXT >\nTRUCK", [call(u, "PlayUI.NextModleBtn")],
               BLUE, 24),
        button("Buy", p, 640, 640, 300, 84, "BUY TRUCK", [call(u, "PlayUI.buyCars")], ORANGE, 34,
               active=False),
        button("Select", p, 640, 640, 300, 84, "DRIVE THIS TRUCK",
               [call(u, "PlayUI.ModleSelctionBtn")], GREEN, 30),
        box("Lock", p, 640, 200, 380, 90, [0.45, 0.08, 0.08, 0.92], active=False),
        label("LockText", lock, 190, 25, 360, 40, "LOCKED", 30),
        label("PriceCaption", lock, 110, 65, 200, 40, "PRICE:", 26, ORANGE),
        label("CashRequired", lock, 250, 65, 200, 40, "", 28),
        label("PurchasedText", p, 640, 550, 700, 60, "TRUCK PURCHASED!", 40, [0.4, 1, 0.45, 1],
              active=False),
        label("LowCashText", p, 640, 550, 700, 60, "NOT ENOUGH CASH!", 40, [1, 0.4, 0.35, 1],
              active=False),
        box("GarageCashBox", p, 1120, 50, 280, 64, DARK),
        label("CashCaption", cash, 80, 32, 140, 64, "CASH", 26, ORANGE),
        label("GarageCash", cash, 200, 32, 140, 64, " 0", 30),
    ]


def driving_controls():
    p = f"{HUD}/RcPanel"
    u = "PlayUI"
    touch = {"anchorMin": [0, 0], "anchorMax": [0, 0]}

    def pedal(name, x, y, w, h, words, parent=p):
        return obj(name, parent, [dict(rect(x, y, w, h), **touch), image([0.2, 0.2, 0.24, 0.8]),
                                  {"type": "Button"}, {"type": "VHX_UIController"},
                                  text(words, 26)])

    pulse = {"type": "Animation", "clip": "pulse", "pulse": {"period": 1.0,
                                                               "scaleAmplitude": 0.12}}
    return [
        obj("RcPanel", HUD, [full(), {
            "type": "VHX_MobileButtons", "gasButton": f"{p}/Gas", "brakeButton": f"{p}/Brake",
            "leftButton": f"{p}/Left", "rightButton": f"{p}/Right",
            "steeringWheel": f"{p}/SteeringWheel", "handbrakeButton": f"{p}/Handbrake",
            "NOSButton": f"{p}/NOS", "NOSButtonSteeringWheel": f"{p}/SteeringWheel/NOS",
            "joystick": f"{p}/Joystick"}], active=False),
        pedal("Left", 100, 620, 120, 120, "LEFT"),
        pedal("Right", 240, 620, 120, 120, "RIGHT"),
        pedal("Brake", 1040, 620, 120, 120, "BRAKE"),
        pedal("Gas", 1180, 600, 120, 160, "GAS"),
        pedal("Handbrake", 1040, 480, 120, 100, "HAND\nBRAKE"),
        pedal("NOS", 1180, 440, 120, 100, "NOS"),
        obj("SteeringWheel", p, [dict(rect(190, 560, 260, 260), **touch),
                                 image([0.2, 0.2, 0.24, 0.6]),
                                 {"type": "SteeringWheel", "maximumAngle": 180,
                                  "returnSpeed": 400}, text("STEERING\nWHEEL", 24)]),
        pedal("NOS", 130, -40, 100, 70, "NOS", parent=f"{p}/SteeringWheel"),
        obj("Joystick", p, [dict(rect(190, 580, 220, 220), **touch), image([0.2, 0.2, 0.24, 0.6]),
                            {"type": "Joystick"}, text("JOYSTICK", 24)]),
        button("Pause", p, 1200, 50, 120, 70, "PAUSE", [call(u, "PlayUI.OnPause")], GREY, 28),
        button("CameraButton", p, 1050, 50, 150, 70, "CAMERA\nCLOSER",
               [call(u, "PlayUI.cameraReverse")], GREY, 22),
        obj("ControlsButton", p, [rect(880, 50, 160, 70), image(ORANGE),
                                  {"type": "Button",
                                   "onClick": [call(u, "PlayUI.ShowCarCpanel")]},
                                  pulse, text("CONTROLS", 26)]),
    ]


def control_panel():
    p = f"{HUD}/ControlPanel"
    b = f"{p}/ControlBox"
    rc = f"{HUD}/RcPanel"

    def state(name, a0, a1, duration, y0=0, y1=0):
        return {"name": name, "duration": duration, "alphaFrom": a0, "alphaTo": a1,
                "offsetFrom": [0, y0], "offsetTo": [0, y1]}

    modes = [("Keyboard", "KEYBOARD", [call(rc, "VHX_MobileButtons.SetControllerType", 0)])]
    for i, (name, words) in enumerate([("TouchButtons", "TOUCH BUTTONS"), ("Tilt", "TILT"),
                                       ("Wheel", "STEERING WHEEL"), ("Stick", "JOYSTICK")]):
        modes.append((name, words, [call(rc, "VHX_MobileButtons.SetControllerType", 1),
                                    call(rc, "VHX_MobileButtons.SetMobileController", i)]))
    objs = [
        obj("ControlPanel", HUD, [full(), image(SHADE), {"type": "Button"}, {
            "type": "Animator", "defaultState": "Closed", "unscaledTime": True,
            "states": [state("Closed", 0, 0, 0), state("CntPanel2", 0, 1, 0.3, -40, 0),
                       state("CntPanel3", 1, 0, 0.3, 0, -40)]}]),
        box("ControlBox", p, 640, 370, 560, 560),
        label("ControlTitle", b, 280, 50, 500, 60, "DRIVING CONTROLS", 36, ORANGE),
    ]
    for i, (name, words, calls) in enumerate(modes):
        objs.append(button(name, b, 280, 125 + 72 * i, 400, 60, words, calls, BLUE, 26))
    objs.append(button("Close", b, 280, 505, 300, 70, "CLOSE AND DRIVE",
                       [call("PlayUI", "PlayUI.HideCarCpanel")], GREEN, 28))
    return objs


def dialog(name, title, controls, active=False, hint=None):
    """A dialog over the level: its buttons sit in "Outer", whose animator (off as
    built) plays their delayed appearance."""
    p = f"{HUD}/{name}"
    outer = f"{p}/Outer"
    objs = [
        panel(name, HUD, active=active, color=SHADE, blocks=True),
        box("Box", p, 640, 360, 720, 420),
        label("Title", f"{p}/Box", 360, 70, 680, 80, title, 52, ORANGE),
    ]
    if hint:
        objs.append(label("Hint", f"{p}/Box", 360, 170, 680, 90, hint, 28))
    objs.append(obj("Outer", p, [full(), {
        "type": "Animator", "enabled": False, "unscaledTime": True,
        "states": [{"name": "Appear", "duration": 1.5, "alphaFrom": 0, "alphaTo": 1}]}]))
    width = 200
    gap = 30
    left = 640 - (len(controls) * width + (len(controls) - 1) * gap) / 2 + width / 2
    for i, (bname, words, method, colour) in enumerate(controls):
        objs.append(button(bname, outer, left + i * (width + gap), 460, width, 84, words,
                           [call("PlayUI", method)], colour, 30))
    return objs


def mission_dialog():
    p = f"{HUD}/MissionDialog"
    return [
        obj("MissionDialog", HUD, [full(), image(SHADE), {"type": "Button"},
                                   {"type": "ObjectSwitch"}], active=False),
        box("Box", p, 640, 360, 720, 380),
        label("Title", f"{p}/Box", 360, 70, 680, 80, "MISSION", 52, ORANGE),
        label("Goal", f"{p}/Box", 360, 170, 680, 100,
              "Pick a truck in the garage and deliver\nthe load to the green zone at the road's end.",
              28),
        button("Start", f"{p}/Box", 360, 300, 300, 84, "START",
               [call("PlayUI", "PlayUI.StartMisssion"), call(p, "ObjectSwitch.Hide")], GREEN,
               36),
    ]


def hud():
    objs = [obj(HUD, components=[{"type": "Canvas"}])]
    objs += garage_panel()
    objs += driving_controls()
    objs += control_panel()
    objs += mission_dialog()
    objs += dialog("PausePanel", "PAUSED", [
        ("Resume", "RESUME", "PlayUI.OnResume", GREEN),
        ("Restart", "RESTART", "PlayUI.OnRestart", BLUE),
        ("Home", "MENU", "PlayUI.OnHome", GREY)])
    objs += dialog("CompletePanel", "LEVEL COMPLETE", [
        ("Restart", "PLAY AGAIN", "PlayUI.OnCompleteRestart", BLUE),
        ("Home", "MENU", "PlayUI.OnHome", GREY),
        ("Next", "NEXT LEVEL", "PlayUI.OnNext", GREEN)], hint="The next level is open.")
    objs += dialog("FailPanel", "LEVEL FAILED", [
        ("Restart", "TRY AGAIN", "PlayUI.OnRestart", GREEN),
        ("Home", "MENU", "PlayUI.OnHome", GREY)])
    return objs


def play_ui():
    g = f"{HUD}/CarSelectionPanel"
    return obj("PlayUI", components=[{
        "type": "PlayUI",
        "CarSelectionPanel": g, "carscam": "CarsCam", "vhxcam": "VHXCamera",
        "CarModle": [f"Truck{i}" for i in range(TRUCKS)],
        "buybtn": f"{g}/Buy", "Selectbtn": f"{g}/Select", "LockImage": f"{g}/Lock",
        "PurchasedText": f"{g}/PurchasedText", "LowCashText": f"{g}/LowCashText",
        "cash": f"{g}/GarageCashBox/GarageCash", "CashRequired": f"{g}/Lock/CashRequired",
        "RcPanel": f"{HUD}/RcPanel", "PausePanel": f"{HUD}/PausePanel",
        "CarcPanell": f"{HUD}/ControlPanel", "CarcPanellbtn": f"{HUD}/RcPanel/ControlsButton",
        "missiodia": f"{HUD}/MissionDialog", "Endpoint": "Endpoint", "boundery": "Boundary",
        "levels": [f"Levels/Level{i}" for i in range(LEVELS)],
        "levelsposes": [f"LevelPlaces/Place{i}" for i in range(len(MARKED_PLACES))],
    }])


def gameplay_scene():
    objects = [play_ui()] + world() + hud()
    # The driving gameplay: stunts, hazards, boosts, grip zones and the delivery zone.
    gameplay_content.add_to_gameplay(objects, TRUCKS)
    return {"objects": objects}


# ---- writing ---------------------------------------------------------------------------


def render(scene):
    """One object per block, short lists on one line: readable and diff-friendly."""
    lines = ["{", '  "objects": [']
    objs = scene["objects"]
    for i, o in enumerate(objs):
        lines.append("    " + json.dumps(o, separators=(", ", ": ")) + ("," if i + 1 < len(objs)
                                                                           else ""))
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file, scene in [("gui.scene.json", gui_scene()),
                        ("gameplay.scene.json", gameplay_scene())]:
        path = SCENES / file
        text_ = render(scene)
        if check:
            if not path.exists() or path.read_text() != text_:
                stale.append(str(path))
        else:
            path.write_text(text_)
    if stale:
        print("out of date (run tools/scenes/make_flow_scenes.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
