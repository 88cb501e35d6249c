#!/usr/bin/env python3
"""Writes the prize wheel's scene, its flying coin's template and the descriptions of its pictures:
resources/scenes/LuckScene.json, resources/LuckPrefab/CoinRaw.json and resources/assetgen/luck.json.
The settings panel is taken from the HUD's, without the language drop-down (a language change reloads
the level and would end the visit). Run from the repository root; the output is deterministic."""
import copy
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "resources")
BOLD = "Font/DejaVuSans-Bold"
TTF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
TTF_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SLOT_RADIUS = 168  # the slots' centres from the wheel's centre


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False, rotation=None):
    r = {"type": "RectTransform", "anchorMin": [0, 0] if stretch else list(anchor),
         "anchorMax": [1, 1] if stretch else list(anchor), "pivot": [0.5, 0.5],
         "anchoredPosition": list(pos), "sizeDelta": [0, 0] if stretch else list(size)}
    return r


def image(sprite, color="#FFFFFF", raycast=False, sliced=False):
    i = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        i["imageType"] = "Sliced"
    return i


def text(value, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": value, "font": BOLD, "fontSize": size, "alignment": align,
            "color": color, "raycastTarget": False, "horizontalOverflow": "Wrap"}


def obj(name, components, children=None, active=True, rotation=None):
    o = {"name": name, "components": components}
    if rotation is not None:
        o["rotation"] = [0, 0, rotation]
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"ref": path}


def button(name, pos, size, sprite, caption_name, caption, font_size, color="#FFFFFF", active=True,
           extra=None, sliced=True):
    children = [obj(caption_name, [rect(stretch=True), text(caption, font_size, color)])]
    if extra:
        children = extra + children
    return obj(name, [rect(pos, size), image(sprite, raycast=True, sliced=sliced), {"type": "Button"}],
               children, active)


def slot(n):
    # Slot n sits (n - 1) * 60 degrees clockwise of the top, its picture facing out, so a wheel turned by
    # that angle brings it under the pointer.
    a = math.radians((n - 1) * 60)
    pos = [round(SLOT_RADIUS * math.sin(a), 3), round(SLOT_RADIUS * math.cos(a), 3)]
    picture = obj("Picture", [rect((0, 14), (96, 96)), image("LuckPrefab/img_coin_turntable")],
                  [obj("Text", [rect((0, -70), (150, 44)), text("X100", 30, "#7A3B12")])])
    return obj("Slot%d" % n, [rect(pos, (150, 190)), image("LuckPrefab/superturntable_slot")], [picture],
               rotation=-(n - 1) * 60)


def settings_panel():
    canvas = json.load(open(os.path.join(RES, "UIPrefab", "Canvas.json")))["root"]
    tap = next(c for c in canvas["children"] if c["name"] == "TapPanel")
    panel = copy.deepcopy(next(c for c in tap["children"] if c["name"] == "SettingPanel"))
    panel["components"] = [c for c in panel["components"] if c["type"] != "SettingPanel"]
    inner = panel["children"][0]
    inner["children"] = [c for c in inner["children"] if c["name"] != "LanguageDropdown"]
    # Without the drop-down the rows close up; the animation runs on the two switches and OK.
    for c in inner["children"]:
        rt = c["components"][0]
        if c["name"] == "OkBtn":
            rt["anchoredPosition"] = [0, -140]
    inner["components"][0]["sizeDelta"] = [560, 520]
    for comp in inner["components"]:
        if comp["type"] == "ButtonAnimationController":
            comp["subTransform"] = [ref("Canvas/SettingPanel/Panel/" + n) for n in ("SoundBtn", "ShakeBtn", "OkBtn")]
    for c in inner["children"]:
        if c["name"] == "OkBtn":
            c["children"][0]["components"].append({"type": "LocalizedLabel", "key": "OK"})
    return panel


def scene():
    slots = [slot(n) for n in range(1, 7)]
    wheel = obj("turntablePanel", [rect((0, 10), (720, 720))], [
        obj("smallBg", [rect((0, 0), (720, 720)), image("LuckPrefab/turntable_bg_small")]),
        obj("bigBg", [rect((0, 0), (720, 720)), image("LuckPrefab/turntable_bg_big")], active=False),
        obj("prizes", [rect((0, 0), (560, 560)), image("LuckPrefab/turntable_face")],
            [obj("Slots", [rect(stretch=True)], slots)]),
        obj("turntable", [rect((0, 0), (640, 640)), image("LuckPrefab/turntable_rim")]),
        obj("turntablePointer", [rect((0, 300), (96, 120)), image("LuckPrefab/turntable_pointer")]),
    ])
    core = obj("turntable_core", [rect((0, 10), (200, 200)), image("LuckPrefab/turntable_core")], [
        button("go", (0, 0), (170, 170), "LuckPrefab/btn_spin", "goBtnSpinText", "SPIN", 40, sliced=False),
        button("lookAdButton", (0, 0), (170, 170), "LuckPrefab/btn_spin_ad", "lookAdSpinText", "SPIN", 36,
               active=False, sliced=False,
               extra=[obj("AdIcon", [rect((0, 48), (44, 32)), image("LuckPrefab/icon_video")])]),
    ])
    prize_panel = obj("prizePanel", [rect(stretch=True), image("UISprites/White", "#000000A0", raycast=True)], [
        obj("Card", [rect((0, 20), (560, 640)), image("UISprites/panel_card", sliced=True)]),
        obj("Shine", [rect((0, 90), (380, 380)), image("LuckPrefab/prize_shine")]),
        obj("prizeShowImage", [rect((0, 90), (220, 220)), image("LuckPrefab/img_coin_turntable")]),
        obj("PrizeText", [rect((0, -100), (520, 80)), text("X100", 52, "#FF7A2F")]),
        button("resetButton", (0, -215), (320, 100), "UISprites/Button", "gainBtnText", "CLAIM", 40),
    ], active=False)
    for c in prize_panel["children"]:
        if c["name"] == "resetButton":
            c["components"][1]["color"] = "#4CC38A"
    balance = obj("Balance", [rect((250, 575), (250, 72)), image("UISprites/Pill", "#FFFFFFD0", sliced=True)], [
        obj("coinsText", [rect((-50, 0), (150, 60)), text("0", 36, "#7A3B12", "MiddleRight")]),
        obj("CoinIcon", [rect((75, 0), (64, 64)), image("UISprites/Coin")]),
    ])
    setting_btn = obj("SettingBtn", [rect((-315, 575), (84, 84)), image("UISprites/RoundButton", raycast=True),
                                     {"type": "Button"},
                                     {"type": "SettingPanel", "SettingPanelObj": ref("Canvas/SettingPanel"),
                                      "soundImg": ref("Canvas/SettingPanel/Panel/SoundBtn"),
                                      "shakeImg": ref("Canvas/SettingPanel/Panel/ShakeBtn"),
                                      "openBtn": ref("Canvas/SettingBtn"),
                                      "soundBtn": ref("Canvas/SettingPanel/Panel/SoundBtn"),
                                      "shakeBtn": ref("Canvas/SettingPanel/Panel/ShakeBtn"),
                                      "closeBtn": ref("Canvas/SettingPanel/Panel/OkBtn")}],
                      [obj("Icon", [rect((0, 3), (52, 52)), image("UISprites/Gear")])])
    canvas_src = json.load(open(os.path.join(RES, "UIPrefab", "Canvas.json")))["root"]
    toast = copy.deepcopy(next(c for c in canvas_src["children"] if c["name"] == "Toast"))
    # The template's references start at its own root; in the scene they start at the canvas.
    for comp in toast["components"]:
        for key, value in comp.items():
            if isinstance(value, dict) and "ref" in value:
                value["ref"] = "Canvas/" + value["ref"]
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [750, 1334]}], [
        obj("Background", [rect(stretch=True), image("LuckPrefab/luck_bg")]),
        obj("turntableText", [rect((0, 440), (700, 110)), text("LUCKTURNTABLE", 60, "#FFF3B0")]),
        obj("superturntable_title", [rect((0, 440), (600, 160)), image("UISprites/superturntable_title_en")],
            active=False),
        wheel, core,
        button("noThanks", (0, -430), (360, 90), "UISprites/Pill", "noThankText", "NO,THANKS", 34,
               "#FFFFFF", active=False),
        balance, setting_btn, prize_panel, settings_panel(), toast,
    ])
    no_thanks = next(c for c in canvas["children"] if c["name"] == "noThanks")
    no_thanks["components"][1]["color"] = "#00000055"
    # The panel's captions are set by LuckPanel; the texts in the file are what a missing language shows.
    luck = {"type": "LuckPanel"}
    for field, path in [
            ("prizes", "Canvas/turntablePanel/prizes"), ("go", "Canvas/turntable_core/go"),
            ("noThanks", "Canvas/noThanks"), ("lookAdButton", "Canvas/turntable_core/lookAdButton"),
            ("resetButton", "Canvas/prizePanel/resetButton"), ("turntablePanel", "Canvas/turntablePanel"),
            ("turntable_core", "Canvas/turntable_core"), ("smallBg", "Canvas/turntablePanel/smallBg"),
            ("bigBg", "Canvas/turntablePanel/bigBg"), ("turntable", "Canvas/turntablePanel/turntable"),
            ("turntablePointer", "Canvas/turntablePanel/turntablePointer"), ("turntableText", "Canvas/turntableText"),
            ("superturntable_title", "Canvas/superturntable_title"), ("prizePanel", "Canvas/prizePanel"),
            ("prizeShowImage", "Canvas/prizePanel/prizeShowImage"), ("coinsText", "Canvas/Balance/coinsText"),
            ("PrizeText", "Canvas/prizePanel/PrizeText"), ("goBtnSpinText", "Canvas/turntable_core/go/goBtnSpinText"),
            ("lookAdSpinText", "Canvas/turntable_core/lookAdButton/lookAdSpinText"),
            ("noThankText", "Canvas/noThanks/noThankText"), ("gainBtnText", "Canvas/prizePanel/resetButton/gainBtnText"),
            ("setTitleText", "Canvas/SettingPanel/Panel/titleText"),
            ("setSoundText", "Canvas/SettingPanel/Panel/soundText"),
            ("SetShakeText", "Canvas/SettingPanel/Panel/shakeText")]:
        luck[field] = ref(path)
    luck.update({"coin": "LuckPrefab/CoinRaw", "lessGold": 500, "manyGold": 1000})
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#5B2FB0"}]},
        obj("UnlockManage", [{"type": "UnlockManage"}]),
        obj("LuckManage", [{"type": "LuckManage", "rotationNum": 8}]),
        canvas,
        obj("LuckPanel", [luck]),
    ]}


def coin_template():
    return {"root": obj("CoinRaw", [rect((0, 0), (56, 56)),
                                    {"type": "RawImage", "texture": "LuckPrefab/CoinRaw", "raycastTarget": False},
                                    {"type": "LuckCoin"}])}


def wedge(a0, a1, r, steps=12):
    pts = [[0.0, 0.0]]
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append([round(r * math.sin(a), 4), round(r * math.cos(a), 4)])
    return pts


def coin_layers(cx, cy, r, face, rim):
    return [{"circle": {"center": [cx, cy - r * 0.08], "radius": r, "color": "#9A5A0A66"}},
            {"circle": {"center": [cx, cy], "radius": r, "color": face, "outline": {"width": r * 0.16, "color": rim}}},
            {"shape": {"outline": {"star": {"points": 5, "outer": r * 0.5, "inner": r * 0.22}},
                       "center": [cx, cy], "color": "#FFF4C2"}}]


def card(path, fill, edge, extra=None):
    layers = [{"rect": {"center": [0.5, 0.47], "size": [0.92, 0.92], "radius": 0.16, "color": "#00000030"}},
              {"rect": {"center": [0.5, 0.52], "size": [0.9, 0.92], "radius": 0.16, "color": fill,
                        "outline": {"width": 0.05, "color": edge}}}]
    return {"path": path, "size": [150, 190], "layers": layers + (extra or [])}


def textures():
    face = []
    colors = ["#FF8FB1", "#FFE08A", "#8FD3FF", "#FF8FB1", "#FFE08A", "#8FD3FF"]
    for n in range(6):
        face.append({"shape": {"outline": wedge(n * 60 - 30, n * 60 + 30, 0.5), "color": colors[n]}})
    face.append({"ring": {"center": [0.5, 0.5], "radius": 0.49, "width": 0.02, "color": "#FFFFFF"}})
    rim = [{"ring": {"center": [0.5, 0.5], "radius": 0.46, "width": 0.07, "color": "#C2185B",
                     "outline": {"width": 0.01, "color": "#7A0E3A"}}}]
    for k in range(18):
        a = math.radians(k * 20)
        rim.append({"circle": {"center": [round(0.5 + 0.46 * math.sin(a), 4), round(0.5 + 0.46 * math.cos(a), 4)],
                               "radius": 0.016, "color": "#FFF6B0" if k % 2 == 0 else "#FFFFFF"}})
    stars = [{"shape": {"outline": {"star": {"points": 5, "outer": 0.08, "inner": 0.035}}, "center": c,
                        "color": "#FFFFFFCC"}} for c in ([0.22, 0.2], [0.78, 0.2])]
    return {
        "comment": "The prize wheel: its face, rim, pointer and hub, the slot cards (the item card, the fallback "
                   "coin card and the two richer coin cards), the coin pictures (the four-coin texture the flying "
                   "coins take a quarter of) and the big wheel's titles. Written by tools/luck/make_luck_scene.py.",
        "textures": [
            {"path": "LuckPrefab/luck_bg", "size": [64, 128],
             "layers": [{"gradient": {"from": "#3A1C7A", "to": "#7B4FD6", "angle": 90}}]},
            {"path": "LuckPrefab/turntable_face", "size": [512, 512], "layers": face},
            {"path": "LuckPrefab/turntable_rim", "size": [512, 512], "layers": rim},
            {"path": "LuckPrefab/turntable_bg_small", "size": [256, 256],
             "layers": [{"circle": {"center": [0.5, 0.5], "radius": 0.48, "color": "#FFFFFF22"}},
                        {"circle": {"center": [0.5, 0.5], "radius": 0.44, "color": "#FFFFFF33"}}]},
            {"path": "LuckPrefab/turntable_bg_big", "size": [256, 256],
             "layers": [{"circle": {"center": [0.5, 0.5], "radius": 0.49, "color": "#FFD24A44"}},
                        {"shape": {"outline": {"star": {"points": 16, "outer": 0.49, "inner": 0.4}}, "color": "#FFD24A55"}},
                        {"circle": {"center": [0.5, 0.5], "radius": 0.44, "color": "#FFE08A55"}}]},
            {"path": "LuckPrefab/turntable_pointer", "size": [96, 120],
             "layers": [{"shape": {"outline": [[-0.3, 0.25], [0.3, 0.25], [0.0, -0.42]], "color": "#FF3B5C",
                                   "border": {"width": 0.04, "color": "#FFFFFF"}}},
                        {"circle": {"center": [0.5, 0.66], "radius": 0.16, "color": "#FFFFFF"}}]},
            {"path": "LuckPrefab/turntable_core", "size": [128, 128],
             "layers": [{"circle": {"center": [0.5, 0.5], "radius": 0.48, "color": "#FFFFFF",
                                    "outline": {"width": 0.04, "color": "#C2185B"}}}]},
            {"path": "LuckPrefab/btn_spin", "size": [128, 128],
             "layers": [{"circle": {"center": [0.5, 0.47], "radius": 0.46, "color": "#9E1C3F"}},
                        {"circle": {"center": [0.5, 0.52], "radius": 0.45, "color": "#FF4F6D",
                                    "outline": {"width": 0.04, "color": "#FFD0DA"}}}]},
            {"path": "LuckPrefab/btn_spin_ad", "size": [128, 128],
             "layers": [{"circle": {"center": [0.5, 0.47], "radius": 0.46, "color": "#1E6B45"}},
                        {"circle": {"center": [0.5, 0.52], "radius": 0.45, "color": "#4CC38A",
                                    "outline": {"width": 0.04, "color": "#D2F5E3"}}}]},
            {"path": "LuckPrefab/icon_video", "size": [64, 48],
             "layers": [{"rect": {"center": [0.42, 0.5], "size": [0.66, 0.8], "radius": 0.15, "color": "#FFFFFF"}},
                        {"shape": {"outline": [[0.22, 0.0], [0.46, 0.22], [0.46, -0.22]], "color": "#FFFFFF"}},
                        {"shape": {"outline": [[-0.08, -0.12], [-0.08, 0.12], [0.1, 0.0]], "center": [0.42, 0.5],
                                   "color": "#4CC38A"}}]},
            card("LuckPrefab/superturntable_slot", "#FFFFFFB0", "#FFFFFF"),
            card("LuckPrefab/superturntable_prize_1", "#E9D4FF", "#A66BFF", stars),
            card("LuckPrefab/superturntable_prize_2", "#FFF3C4", "#F2B53A"),
            card("LuckPrefab/superturntable_prize_3", "#FFD36B", "#E38B00"),
            card("LuckPrefab/superturntable_prize_4", "#FFB347", "#D05A00", stars),
            {"path": "LuckPrefab/img_coin_turntable", "size": [128, 128],
             "layers": coin_layers(0.36, 0.38, 0.22, "#FFC83D", "#E39B12") +
                       coin_layers(0.64, 0.40, 0.22, "#FFC83D", "#E39B12") +
                       coin_layers(0.5, 0.62, 0.24, "#FFD65C", "#E39B12")},
            {"path": "LuckPrefab/CoinRaw", "size": [128, 128],
             "layers": coin_layers(0.25, 0.25, 0.2, "#FFC83D", "#E39B12") +
                       coin_layers(0.75, 0.25, 0.2, "#FFD65C", "#D98A00") +
                       coin_layers(0.25, 0.75, 0.2, "#FFB820", "#C97A00") +
                       coin_layers(0.75, 0.75, 0.2, "#FFE27A", "#E39B12")},
            {"path": "LuckPrefab/prize_shine", "size": [256, 256],
             "layers": [{"shape": {"outline": {"star": {"points": 12, "outer": 0.5, "inner": 0.2}}, "color": "#FFE08A66"}},
                        {"circle": {"center": [0.5, 0.5], "radius": 0.3, "color": "#FFF6D055"}}]},
            {"path": "UISprites/superturntable_title_en", "size": [600, 160],
             "layers": [{"rect": {"center": [0.5, 0.5], "size": [0.96, 0.7], "radius": 0.3, "color": "#FF5D8F",
                                  "outline": {"width": 0.04, "color": "#FFE08A"}}},
                        {"text": {"text": "SUPER WHEEL", "font": TTF_BOLD, "size": 0.6, "color": "#FFFFFF",
                                  "center": [0.5, 0.5], "outline": {"width": 0.06, "color": "#B0104A"}}}]},
            {"path": "UISprites/superturntable_title_cn", "size": [600, 160],
             "layers": [{"rect": {"center": [0.5, 0.5], "size": [0.96, 0.7], "radius": 0.3, "color": "#FF5D8F",
                                  "outline": {"width": 0.04, "color": "#FFE08A"}}},
                        {"text": {"text": "超级转盘", "font": TTF_CJK, "size": 0.62, "color": "#FFFFFF",
                                  "center": [0.5, 0.5], "outline": {"width": 0.06, "color": "#B0104A"}}}]},
        ]}


def write(rel, data, compact=False):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("scenes/LuckScene.json", scene())
    write("LuckPrefab/CoinRaw.json", coin_template())
    write("assetgen/luck.json", textures())
