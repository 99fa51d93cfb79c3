#!/usr/bin/env python3
"""Writes the SDK's window templates into assets/: KXSettingsWindow (with its debug window),
KXDebugButton and KXRatePopup.

Run from anywhere: python3 tools/gen_sdk_windows.py
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
R = "SettingsWindow"

def obj(name, comps=None, children=None, active=True, rect=None):
    o = {"name": name}
    if not active: o["active"] = False
    cs = [{"type": "RectTransform", "fields": rect or {}}]
    cs += comps or []
    o["components"] = cs
    if children: o["children"] = children
    return o

def text(name, value, size=40, color=None):
    f = {"text": value, "fontSize": size, "alignment": "MiddleCenter"}
    if color: f["color"] = color
    return obj(name, [{"type": "Text", "fields": f}], rect={"sizeDelta": [500, 80]})

def button(name, label=None, path=None, size=(400, 110)):
    kids = [text("Label", label)] if label else None
    return obj(name, [{"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
                      {"type": "Button", "fields": {"targetGraphic": path}}], kids, rect={"sizeDelta": list(size)})

def toggle(name, path):
    # The graphic shows the "off" state, so the toggle is inverted.
    return obj(name, [{"type": "Image", "fields": {}},
                      {"type": "Toggle", "fields": {"targetGraphic": path, "graphic": path + "/Off"}},
                      {"type": "KXInvertedToggle"}],
               [obj("Off", [{"type": "Image", "fields": {"color": [0.8, 0.1, 0.1, 1]}}], rect={"sizeDelta": [100, 100]})],
               rect={"sizeDelta": [110, 110]})

def slider(name, path):
    return obj(name, [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": False, "value": 10,
                                                    "fillRect": path + "/FillArea/Fill"}}],
               [obj("Background", [{"type": "Image", "fields": {"color": [0.2, 0.2, 0.2, 1]}}]),
                obj("FillArea", None, [obj("Fill", [{"type": "Image", "fields": {"color": [0.3, 0.8, 0.3, 1]}}])],
                    rect={"sizeDelta": [500, 40]})],
               rect={"sizeDelta": [500, 60]})

P = R + "/Panel"
B = P + "/PanelBts/Buttons"
D = R + "/DebugWindow"

def input_field(name, path):
    return obj(name, [{"type": "Image", "fields": {}},
                      {"type": "InputField", "fields": {"textComponent": path + "/Text", "placeholder": path + "/Placeholder"}}],
               [text("Text", "", 40, [0, 0, 0, 1]), text("Placeholder", "...", 40, [0.5, 0.5, 0.5, 1])],
               rect={"sizeDelta": [600, 100]})

debug = obj("DebugWindow", [{"type": "SettingsDebugWindow", "fields": {
    "pwdPopup": D + "/PwdPopup", "pwdInput": D + "/PwdPopup/Input", "bPwdCancel": D + "/PwdPopup/Cancel",
    "bPwdOk": D + "/PwdPopup/Ok",
    "cheatsWindow": D + "/Cheats", "bClose": D + "/Cheats/Close", "pfDebugButton": "KXDebugButton",
    "cheatsContent": D + "/Cheats/Content", "bMaxDebugger": D + "/Cheats/Content/MaxDebugger",
    "bChooseAB": D + "/Cheats/Content/ChooseAB",
    "abInputWindow": D + "/AbInput", "abDropdown": D + "/AbInput/Dropdown", "bAbCancel": D + "/AbInput/Cancel",
    "bAbOk": D + "/AbInput/Ok",
    "customInputWindow": D + "/CustomInput", "customInput": D + "/CustomInput/Input",
    "bInputCancel": D + "/CustomInput/Cancel", "bInputOk": D + "/CustomInput/Ok"}}],
  [obj("Shade", [{"type": "Image", "fields": {"color": [0, 0, 0, 0.8]}}], rect={"anchorMin": [0, 0], "anchorMax": [1, 1]}),
   obj("PwdPopup", [{"type": "Image", "fields": {}}], [
       text("Title", "Access code"), input_field("Input", D + "/PwdPopup/Input"),
       button("Cancel", "Cancel", D + "/PwdPopup/Cancel"), button("Ok", "OK", D + "/PwdPopup/Ok")], rect={"sizeDelta": [900, 700]}),
   obj("Cheats", [{"type": "Image", "fields": {}}], [
       button("Close", "X", D + "/Cheats/Close", (110, 110)),
       obj("Content", [{"type": "VerticalLayoutGroup", "fields": {"spacing": 20}}], [
           button("MaxDebugger", "Mediation Debugger", D + "/Cheats/Content/MaxDebugger"),
           button("ChooseAB", "Choose A/B Sample", D + "/Cheats/Content/ChooseAB")], rect={"sizeDelta": [900, 1600]})],
       rect={"sizeDelta": [1000, 2000]}),
   obj("AbInput", [{"type": "Image", "fields": {}}], [
       obj("Dropdown", [{"type": "Image", "fields": {}}, {"type": "Dropdown", "fields": {"captionText": D + "/AbInput/Dropdown/Label"}}],
           [text("Label", "control")], rect={"sizeDelta": [600, 100]}),
       button("Cancel", "Cancel", D + "/AbInput/Cancel"), button("Ok", "OK", D + "/AbInput/Ok")], rect={"sizeDelta": [900, 700]}),
   obj("CustomInput", [{"type": "Image", "fields": {}}], [
       input_field("Input", D + "/CustomInput/Input"),
       button("Cancel", "Cancel", D + "/CustomInput/Cancel"), button("Ok", "OK", D + "/CustomInput/Ok")], rect={"sizeDelta": [900, 700]})],
  active=False, rect={"anchorMin": [0, 0], "anchorMax": [1, 1]})

LC = P + "/LangsContent"
window = {"name": R, "layer": 5, "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 100}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1248, 2688], "matchWidthOrHeight": 0}},
    {"type": "SettingsWindow", "fields": {
        "bClose": P + "/Close", "bCloseBlackBG": R + "/BlackBG", "bDataPrivacy": P + "/DataPrivacy",
        "buttonsParent": B, "panelBts": P + "/PanelBts",
        "soundEffectsParent": B + "/SoundEffects", "bSoundEffect": B + "/SoundEffects/Toggle", "sSoundEffect": B + "/SoundEffects/Slider",
        "soundMusicParent": B + "/SoundMusic", "bSoundMusic": B + "/SoundMusic/Toggle", "sSoundMusic": B + "/SoundMusic/Slider",
        "bVibration": B + "/Vibration", "bLang": B + "/Lang", "iLang": B + "/Lang/Flag",
        "langsContent": LC, "langSelectors": [LC + "/LangSelector"],
        "tVersion": P + "/Version/Text", "bVersion": P + "/Version", "debugWindow": D}}],
  "children": [
    obj("BlackBG", [{"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}}, {"type": "Button", "fields": {"targetGraphic": R + "/BlackBG"}}],
        rect={"anchorMin": [0, 0], "anchorMax": [1, 1]}),
    obj("Panel", [{"type": "Image", "fields": {"color": [0.16, 0.2, 0.32, 1]}}], [
        text("Title", "SETTINGS", 64),
        button("Close", "X", P + "/Close", (110, 110)),
        obj("PanelBts", None, [
            obj("Buttons", [{"type": "VerticalLayoutGroup", "fields": {"spacing": 30}}], [
                obj("SoundEffects", [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 20}}],
                    [toggle("Toggle", B + "/SoundEffects/Toggle"), slider("Slider", B + "/SoundEffects/Slider")]),
                obj("SoundMusic", [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 20}}],
                    [toggle("Toggle", B + "/SoundMusic/Toggle"), slider("Slider", B + "/SoundMusic/Slider")]),
                toggle("Vibration", B + "/Vibration"),
                obj("Lang", [{"type": "Image", "fields": {}}, {"type": "Button", "fields": {"targetGraphic": B + "/Lang"}}],
                    [obj("Flag", [{"type": "Image", "fields": {"preserveAspect": True}}], rect={"sizeDelta": [150, 100]})],
                    rect={"sizeDelta": [400, 110]})])]),
        obj("LangsContent", [{"type": "GridLayoutGroup", "fields": {"cellSize": [180, 120], "spacing": [20, 20]}}], [
            obj("LangSelector", [{"type": "Image", "fields": {}},
                                 {"type": "Button", "fields": {"targetGraphic": LC + "/LangSelector"}},
                                 {"type": "LangSelector", "fields": {"bLang": LC + "/LangSelector", "icon": LC + "/LangSelector/Icon"}}],
                [obj("Icon", [{"type": "Image", "fields": {"preserveAspect": True}}], rect={"sizeDelta": [150, 100]})],
                rect={"sizeDelta": [180, 120]})], active=False),
        button("DataPrivacy", "Privacy", P + "/DataPrivacy"),
        obj("Version", [{"type": "Button", "fields": {"targetGraphic": P + "/Version/Text"}}], [text("Text", "v", 30)],
            rect={"sizeDelta": [600, 60]})],
        rect={"sizeDelta": [1000, 1600]}),
    debug]}

json.dump({"root": window}, open(os.path.join(ASSETS, "KXSettingsWindow.prefab.json"), "w"), indent=2)
json.dump({"root": button("KXDebugButton", "Debug", "KXDebugButton", (800, 110))},
          open(os.path.join(ASSETS, "KXDebugButton.prefab.json"), "w"), indent=2)

RP = "KXRatePopup"
stars = [{"image": f"{RP}/Stars/Row/Star{i}", "button": f"{RP}/Stars/Row/Star{i}"} for i in range(5)]
def star(i):
    return obj(f"Star{i}", [{"type": "Image", "fields": {}}, {"type": "Button", "fields": {"targetGraphic": f"{RP}/Stars/Row/Star{i}"}}],
               rect={"sizeDelta": [140, 140]})
popup = {"name": RP, "active": False, "layer": 5, "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 90}},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [1248, 2688]}},
    {"type": "KXRatePopup", "fields": {
        "_starsWindow": RP + "/Stars", "_bStars": stars, "_bStarClose": RP + "/Stars/Close",
        "_improvementWindow": RP + "/Improvement", "_bImprovementSubmit": RP + "/Improvement/Submit",
        "_iEmptyStar": "Sprites/Rate/StarEmpty", "_iStar": "Sprites/Rate/StarFull",
        "initialValue": -1, "minValueForRedirect": 4, "showOnce": False}}],
  "children": [
    obj("Shade", [{"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}}], rect={"anchorMin": [0, 0], "anchorMax": [1, 1]}),
    obj("Stars", [{"type": "Image", "fields": {}}], [
        text("Title", "Enjoying the game?", 56),
        obj("Row", [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 20}}], [star(i) for i in range(5)],
            rect={"sizeDelta": [800, 160]}),
        button("Close", "X", RP + "/Stars/Close", (110, 110))], rect={"sizeDelta": [900, 700]}),
    obj("Improvement", [{"type": "Image", "fields": {}}], [
        text("Title", "How can we improve?", 48),
        button("Submit", "Send", RP + "/Improvement/Submit")], active=False, rect={"sizeDelta": [900, 700]})]}
json.dump({"root": popup}, open(os.path.join(ASSETS, "KXRatePopup.prefab.json"), "w"), indent=2)
