#!/usr/bin/env python3
"""Writes the start-up scene (content/scenes/startup.scene.json): the title, the
spinner that turns until the advertising configuration is in place, the new-version
dialog with its download and cancel controls, the loading panel that carries the ad
start-up (with its own ring and a slide show of tips), the cross-promotion icon and
the ad SDK's manager object. Edit this file, run it, and commit both:

    python3 tools/scenes/make_startup_scene.py          # writes the scene
    python3 tools/scenes/make_startup_scene.py --check  # exit 1 when it is out of date
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_flow_scenes import render  # noqa: E402  (one file format for every scene)

SCENE = Path(__file__).resolve().parents[2] / "content" / "scenes" / "startup.scene.json"

def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size),
            "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot)}

def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

def image(color, **extra):
    c = {"type": "Image", "color": color}
    c.update(extra)
    return c

def text(t, size, color=(1, 1, 1, 1), align=1):
    return {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align}

def obj(name, parent=None, components=(), active=True):
    o = {"name": name}
    if parent: o["parent"] = parent
    if not active: o["active"] = False
    o["components"] = list(components)
    return o

def label(name, parent, t, size, color=(1, 1, 1, 1)):
    return obj(name, parent, [fill(), text(t, size, color)])

def button(name, parent, pos, size, color, caption, method):
    return [obj(name, parent, [rect(pos, size), image(color),
                               {"type": "Button", "onClick": [{"target": "Canvas", "method": method}]}]),
            label(name + "Label", parent + "/" + name, caption, 30)]

ORANGE = [0.98, 0.62, 0.12, 1]
startup = [
    obj("GameStart", None, [{"type": "GameStartScript"}]),
    obj("AdSdkManager", None, [
        {"type": "AdSdkManager"},
        {"type": "AdColonyNetworkConfig", "zoneIdsAndroid": ["", "", ""]},
        {"type": "UnityAdsNetworkConfig"}]),
    obj("Canvas", None, [
        {"type": "Canvas"},
        {"type": "ShowLoadingPanel", "DownloadNewGameDialog": "Canvas/DownloadNewGameDialog",
         "Loading_Panel_NativeAd": "Canvas/Loading_Panel_NativeAd", "Spinner": "Canvas/Spinner"}]),
    obj("Background", "Canvas", [fill(), image([0.09, 0.13, 0.2, 1])]),
    obj("Road", "Canvas", [rect((0, -30), (0, 120), (0, 1), (1, 1), (0.5, 1)),
                           image([0.22, 0.23, 0.25, 1])]),
]
for i in range(7):
    startup.append(obj("RoadMark%d" % (i + 1), "Canvas/Road",
                       [rect((-540 + i * 180, 0), (110, 14)), image([0.95, 0.82, 0.2, 1])]))
startup += [
    obj("Title", "Canvas", [rect((0, 120), (1000, 120), (0.5, 0)), text("HAUL ROAD", 104, ORANGE)]),
    obj("Subtitle", "Canvas", [rect((0, 215), (1000, 50), (0.5, 0)),
                               text("Truck Delivery", 38, (0.85, 0.88, 0.92, 1))]),
    # The spinner turns until the configuration is in place.
    obj("Spinner", "Canvas", [rect((0, 15), (110, 110)),
                              image(ORANGE, imageType=1, fillMethod=2, fillAmount=0),
                              {"type": "SpinnerScript", "circularSilder": "Canvas/Spinner", "time": 1.5}]),
    obj("SpinnerLabel", "Canvas/Spinner", [rect((0, 95), (400, 40)), text("Starting...", 28)]),
    # Shown only when the configuration offers the new game.
    obj("DownloadNewGameDialog", "Canvas", [rect((0, 40), (720, 330)), image([0.14, 0.2, 0.3, 0.97])],
        active=False),
    obj("DialogTitle", "Canvas/DownloadNewGameDialog",
        [rect((0, 40), (680, 60), (0.5, 0)), text("A new version is out!", 44, ORANGE)]),
    obj("DialogMessage", "Canvas/DownloadNewGameDialog",
        [rect((0, 120), (680, 80), (0.5, 0)),
         text("Get the new game from the store,\nor carry on with this one.", 28)]),
]
startup += button("DownloadButton", "Canvas/DownloadNewGameDialog", (-160, 95), (260, 80),
                  [0.2, 0.65, 0.3, 1], "DOWNLOAD", "ShowLoadingPanel.OpenNewGameStoreLink")
startup += button("CancelButton", "Canvas/DownloadNewGameDialog", (160, 95), (260, 80),
                  [0.55, 0.22, 0.2, 1], "CANCEL", "ShowLoadingPanel.CanceledNewGameStoreLink")
startup += [
    # The loading panel carries the ad start-up, which runs only once the panel shows.
    obj("Loading_Panel_NativeAd", "Canvas", [fill(), {"type": "NativeAdScene", "enabled": False,
        "MiniAdIcon1": "Canvas/MiniAdIcon", "AdSdkManagerObj": "AdSdkManager"}], active=False),
    obj("LoadingRing", "Canvas/Loading_Panel_NativeAd",
        [rect((0, 15), (110, 110)), image([0.3, 0.75, 0.95, 1], imageType=1, fillMethod=2, fillAmount=0),
         {"type": "SpinnerScript", "circularSilder": "Canvas/Loading_Panel_NativeAd/LoadingRing",
          "time": 1.2}]),
    obj("LoadingLabel", "Canvas/Loading_Panel_NativeAd",
        [rect((0, 110), (400, 40)), text("LOADING...", 32)]),
    obj("Tips", "Canvas/Loading_Panel_NativeAd",
        [rect((0, -195), (900, 70), (0.5, 1)), image([0, 0, 0, 0.35]),
         {"type": "SlideShow", "changeTime": 3,
          "miniAd": ["Canvas/Loading_Panel_NativeAd/Tips/Tip1", "Canvas/Loading_Panel_NativeAd/Tips/Tip2",
                     "Canvas/Loading_Panel_NativeAd/Tips/Tip3"],
          "MiniAdPanel": "Canvas/Loading_Panel_NativeAd/Tips"}]),
]
tips = ["Tip: drive into the green zone to deliver the cargo.",
        "Tip: spikes and obstacles end the run - steer clear.",
        "Tip: cash from deliveries buys bigger trucks in the garage."]
for i, t in enumerate(tips):
    startup.append(obj("Tip%d" % (i + 1), "Canvas/Loading_Panel_NativeAd/Tips",
                       [rect((-20, 0), (820, 70)), text(t, 26, (0.92, 0.94, 0.97, 1))]))
startup += [
    obj("CloseTips", "Canvas/Loading_Panel_NativeAd/Tips",
        [rect((-10, 0), (50, 50), (1, 0.5), (1, 0.5), (1, 0.5)), image([0.35, 0.38, 0.44, 1]),
         {"type": "Button", "onClick": [{"target": "Canvas/Loading_Panel_NativeAd/Tips",
                                         "method": "SlideShow.HideMiniAd"}]}]),
    label("CloseTipsLabel", "Canvas/Loading_Panel_NativeAd/Tips/CloseTips", "X", 28),
    # The cross-promotion icon; the ad start-up shows it when the configuration says so.
    obj("MiniAdIcon", "Canvas", [rect((-30, -40), (130, 130), (1, 0.5), (1, 0.5), (1, 0.5)),
                                 {"type": "Image"},
                                 {"type": "Button", "onClick": [{"target": "Canvas/MiniAdIcon",
                                                                 "method": "MiniADdIcon2_script.OnMiniaddicon"}]},
                                 {"type": "ScreenFader", "fadeSpeed": 1.5},
                                 {"type": "MiniADdIcon2_script"}], active=False),
    obj("MiniAdIconLabel", "Canvas/MiniAdIcon", [rect((0, 85), (200, 34)), text("More games", 24)]),
]


def main():
    text = render({"objects": startup})
    if "--check" in sys.argv[1:]:
        if not SCENE.exists() or SCENE.read_text() != text:
            print("out of date (run tools/scenes/make_startup_scene.py):", SCENE)
            return 1
        return 0
    SCENE.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
