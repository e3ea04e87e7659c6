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
import random
import sys
from pathlib import Path

import gameplay_content
import level_content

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
# Every level starts from the one garage; the level files' routes begin here too.
BOUNDARY_Y = -240
GARAGE = [2600, 0, -300]
GARAGE_HEADING = 0
GARAGE_SPOT = [GARAGE[0], 0.67, GARAGE[2]]
# The garage camera looks at the truck's front quarter from above the UI's bottom row.


def garage_point(local):
    """A point given in the frame of a truck standing in the garage (x right, z ahead)."""
    h = math.radians(GARAGE_HEADING)
    x, y, z = local
    return [round(GARAGE[0] + x * math.cos(h) + z * math.sin(h), 3), round(GARAGE[1] + y, 3),
            round(GARAGE[2] - x * math.sin(h) + z * math.cos(h), 3)]


GARAGE_CAMERA = garage_point([7.5, 3.2, 8.5])

# The garage's trucks as the catalogue gives them, cheapest first (content/trucks/).
CATALOGUE = json.loads((Path(__file__).resolve().parents[2] / "content" / "trucks" /
                        "trucks.json").read_text())["trucks"]

# Where levels 0 to 4 end: their place markers, where their level files end.
MARKED_PLACES = [(level_content.load_level(n)["end"]["position"],
                  level_content.load_level(n)["end"]["heading"]) for n in range(5)]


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


STEEL = [0.36, 0.38, 0.41, 1]
GLASS = [0.22, 0.32, 0.42, 1]
BUMPER = [0.22, 0.22, 0.24, 1]
CHROME = [0.70, 0.71, 0.74, 1]
HEADLIGHT = [1.0, 0.95, 0.72, 1]
TAIL_LIGHT = [0.92, 0.10, 0.08, 1]
MARKING = [0.93, 0.93, 0.90, 1]


def part(size, centre, colour):
    return {"type": "ShapeRenderer", "shape": 0, "size": size, "center": centre, "color": colour}


def truck_looks(colour):
    """A pickup on the wheels' layout: frame, lower cab with windows, bed, bumpers,
    lights; the cab's roof is the "Cab" child's (it carries the cab's collider)."""
    looks = [
        part([1.1, 0.25, 5.0], [0, 0.25, 0], [0.13, 0.13, 0.14, 1]),
        part([2.2, 0.14, 3.4], [0, 0.55, -0.85], STEEL),
        part([0.1, 0.55, 3.4], [-1.05, 0.9, -0.85], STEEL),
        part([0.1, 0.55, 3.4], [1.05, 0.9, -0.85], STEEL),
        part([2.2, 0.55, 0.1], [0, 0.9, -2.5], STEEL),
        part([2.1, 0.75, 1.7], [0, 0.825, 1.8], colour),
        part([1.75, 0.5, 0.04], [0, 1.55, 2.31], GLASS),
        part([1.92, 0.45, 0.9], [0, 1.58, 1.7], GLASS),
        part([1.6, 0.4, 0.04], [0, 1.58, 0.99], GLASS),
        part([1.1, 0.4, 0.04], [0, 0.85, 2.66], CHROME),
        part([2.24, 0.28, 0.22], [0, 0.45, 2.72], BUMPER),
        part([2.24, 0.22, 0.2], [0, 0.42, -2.62], BUMPER),
    ]
    for x in (-0.78, 0.78):
        looks.append(part([0.32, 0.2, 0.05], [x, 0.92, 2.665], HEADLIGHT))
    for x in (-0.85, 0.85):
        looks.append(part([0.25, 0.18, 0.05], [x, 0.95, -2.56], TAIL_LIGHT))
    return looks


def truck(index):
    name = f"Truck{index}"
    entry = CATALOGUE[index]
    colour = entry["look"]["color"]
    objs = [
        obj(name, None, [
            {"type": "Rigidbody", "drag": 0.01, "angularDrag": 0.05, **entry["Rigidbody"]},
            {"type": "BoxCollider", "material": "Asphalt", "center": [0, 0.55, 0],
             "size": [2.2, 1.1, 5.4]},
            {"type": "VHX_CarControllerV3", "_wheelTypeChoise": 1,
             **entry["controller"], "totalGears": 6, "minEngineRPM": 900,
             "maxEngineRPM": 6500, "COM": f"{name}/COM",
             "FrontLeftWheelCollider": f"{name}/FL", "FrontRightWheelCollider": f"{name}/FR",
             "RearLeftWheelCollider": f"{name}/RL", "RearRightWheelCollider": f"{name}/RR",
             "useNOS": True},
            {"type": "TruckRecovery"},
        ] + truck_looks(colour), active=False, tag="Player",
            transform={"position": GARAGE_SPOT, "rotation": [0, GARAGE_HEADING, 0]}),
        obj("Cab", name, [part([1.9, 0.7, 1.3], [0, 0.05, -0.35], colour)],
            transform={"position": [0, 1.5, 2.0]}),
        obj("COM", name, transform={"position": [0, -0.1, 0.2]}),
        wheel(name, "FL", -1.0, 1.7), wheel(name, "FR", 1.0, 1.7),
        wheel(name, "RL", -1.0, -1.6), wheel(name, "RR", 1.0, -1.6),
        obj("NitroMarker", name, tag="booost", transform={"position": [0, 0.6, -2.8]}),
        obj("Flame", f"{name}/NitroMarker", active=False),
        obj("Shadow", name, [{"type": "ShapeRenderer", "shape": 3, "size": [2.7, 1, 6.0],
                              "color": [0, 0, 0, 0.35]}],
            tag="shadow", transform={"position": [0, -0.6, 0]}),
    ]
    return objs


def world():
    objs = [
        obj("Lighting", components=[{"type": "SceneLighting", "ambientColor": [0.42, 0.44, 0.5, 1],
                                     "fog": True, "fogColor": [0.62, 0.74, 0.86, 1],
                                     "fogStart": 250, "fogEnd": 1500}]),
        obj("Sun", components=[{"type": "DirectionalLight", "color": [1, 0.96, 0.88, 1],
                                "intensity": 0.9}], transform={"rotation": [45, 30, 0]}),
        obj("CarsCam", components=[{"type": "Camera", "fieldOfView": 50, "depth": 1}],
            transform={"position": GARAGE_CAMERA,
                       "rotation": look_rotation(GARAGE_CAMERA, garage_point([0, 1.6, 0.4]))}),
        obj("VHXCamera", active=False, components=[{"type": "VHX_Camera", "followDistance": 14,
                                                     "height": 4.5, "rotationDamping": 1.5}],
            transform={"position": [0, 6, -20]}),
        obj("Endpoint", components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [14, 4, 14]},
            {"type": "ShapeRenderer", "shape": 0, "color": [0.20, 0.80, 0.35, 1],
             "center": [0, 0.05, 0], "size": [14, 0.1, 14]}],
            transform={"position": MARKED_PLACES[0][0]}),
        obj("Flag", "Endpoint", [{"type": "ShapeRenderer", "shape": 1,
                                  "color": [0.95, 0.95, 0.95, 1], "size": [0.4, 8, 0.4],
                                  "center": [0, 4, 0]}], transform={"position": [6, 0, 6]}),
        # Below every route but those the HUD lowers it for (levels 12 and 14).
        obj("Boundary", transform={"position": [0, BOUNDARY_Y, 0]}),
        obj("LevelPlaces"),
    ]
    for i, (p, turn) in enumerate(MARKED_PLACES):
        objs.append(obj(f"Place{i}", "LevelPlaces",
                        transform={"position": p, "rotation": [0, turn, 0]}))
    objs.append(obj("Levels"))
    # Each level's road is built by the game from its level file when the level is shown.
    for i in range(LEVELS):
        objs.append(obj(f"Level{i}", "Levels", [{"type": "LevelRoad", "level": i}],
                        active=False))
    for i in range(TRUCKS):
        objs += truck(i)
    return objs + scenery()


VALLEY_Y = -430  # below the lowest route
VALLEY_COLOUR = [0.36, 0.42, 0.28, 1]
ROCK_COLOURS = [[0.55, 0.45, 0.36, 1], [0.48, 0.40, 0.34, 1], [0.62, 0.52, 0.40, 1]]


def scenery():
    """The world far below the routes: a valley floor and rock pillars rising from it,
    never under a road. Looks only: a truck that falls meets the catch plane first."""
    samples = [(s[1], s[3]) for n in range(LEVELS)
               for s in level_content.Route(level_content.load_level(n)).samples[::8]]
    objs = [obj("Scenery"),
            obj("ValleyFloor", "Scenery", [{"type": "ShapeRenderer", "shape": 0,
                                            "color": VALLEY_COLOUR, "size": [9000, 2, 6000]}],
                transform={"position": [3200, VALLEY_Y, -100]})]
    rng = random.Random(7)  # the same pillars on every run of this script
    for k in range(140):
        x, z = rng.uniform(1700, 5400), rng.uniform(-1400, 1000)
        width = rng.uniform(30, 70)
        if min(math.hypot(x - px, z - pz) for px, pz in samples) < width + 25:
            continue
        height = rng.uniform(150, 380)
        objs.append(obj(f"Rock{k}", "Scenery", [
            {"type": "ShapeRenderer", "shape": 0, "color": ROCK_COLOURS[k % 3],
             "size": [round(width, 1), round(height, 1), round(width * 0.8, 1)]}],
            transform={"position": [round(x, 1), round(VALLEY_Y + height / 2, 1), round(z, 1)],
                       "rotation": [0, round(rng.uniform(0, 90), 1), 0]}))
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
    gameplay_content.add_to_gameplay(objects, TRUCKS, LEVELS, GARAGE)
    return {"objects": objects}


# ---- fitting other screen shapes --------------------------------------------------------

DESIGN = (1280, 720)
# A widget this close to an edge of the screen (its own edge, in canvas units) stays
# with that edge; anything else keeps its place relative to the middle, so a group
# of controls laid out together stays together on any screen shape.
PIN_TO_EDGE = (192, 86)


def axis_anchor(centre, size, length, pin):
    """The anchor (0, 0.5 or 1) of one axis, and the position measured from it."""
    # A wide widget centred on the screen (a title) belongs to the middle.
    if centre - size / 2 <= pin and centre < length / 3:
        return 0, centre
    if length - (centre + size / 2) <= pin and centre > length * 2 / 3:
        return 1, centre - length
    return 0.5, centre - length / 2


def corner_anchor(centre, length):
    """The driving controls keep to the corner they are nearest, as a cluster."""
    return (0, centre) if centre < length / 2 else (1, centre - length)


def anchored_to_screen(scene):
    """Widgets placed on a full-screen panel are anchored to the edge they sit by or
    to the middle; the canvas widens and heightens with the window, and a layout
    pinned to the top-left corner would crowd one side (or leave it)."""
    objs = scene["objects"]
    by_path = {}
    for o in objs:
        path = f"{o['parent']}/{o['name']}" if o.get("parent") else o["name"]
        by_path[path] = o

    def screen_sized(path):
        o = by_path.get(path)
        if o is None:
            return False
        comps = o.get("components", [])
        if any(c["type"] == "Canvas" for c in comps):
            return True
        rt = next((c for c in comps if c["type"] == "RectTransform"), None)
        return (rt is not None and rt["anchorMin"] == [0, 0] and rt["anchorMax"] == [1, 1]
                and rt.get("sizeDelta") == [0, 0] and screen_sized(o.get("parent", "")))

    for o in objs:
        rt = next((c for c in o.get("components", []) if c["type"] == "RectTransform"), None)
        if (rt is None or rt["anchorMin"] != [0, 0] or rt["anchorMax"] != [0, 0]
                or not screen_sized(o.get("parent", ""))):
            continue
        (x, y), (w, h) = rt["anchoredPosition"], rt["sizeDelta"]
        if o.get("parent") == f"{HUD}/RcPanel":
            (ax, px), (ay, py) = corner_anchor(x, DESIGN[0]), corner_anchor(y, DESIGN[1])
        else:
            ax, px = axis_anchor(x, w, DESIGN[0], PIN_TO_EDGE[0])
            ay, py = axis_anchor(y, h, DESIGN[1], PIN_TO_EDGE[1])
        rt["anchorMin"] = rt["anchorMax"] = [ax, ay]
        rt["anchoredPosition"] = [px, py]
    return scene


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
    for file, scene in [("gui.scene.json", anchored_to_screen(gui_scene())),
                        ("gameplay.scene.json", anchored_to_screen(gameplay_scene()))]:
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
