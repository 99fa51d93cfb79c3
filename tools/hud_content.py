"""The game scene's HUD widgets and scene services, for tools/gen_maps.py.

Everything a player sees of the currency, the off-screen rioter arrows, the golden-key strip, the
coin counter and the arc gauge is laid out here in UI reference units (1248 x 2688, y up, anchored
positions from each anchor), with the scene services that choose quality and fonts.
"""

# Fonts for the scripts DejaVu Sans cannot show (Debian's fonts-noto-cjk, see scripts/deps).
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_SETUPS = [{"language": code, "font": CJK_FONT, "font_TMP": CJK_FONT} for code in ("JA", "KO", "ZH")]

# The arrow of one rioter: a white image the bot's colour tints, pivoted at its tip so that the
# tip sits on the screen edge and the body lies inside.
ARROW_SIZE = [90, 140]  # the sprite of tools/gen_hud_sprites.py, pointing up before its turn
# The coin counter: a dark plate with white digits, top right.
COIN_PLATE = {"anchor": [1, 1], "position": [-40, -60], "size": [260, 110]}
# The golden-key strip: anchored at the left middle, slid between x -450 (hidden) and -90.
KEY_STRIP = {"position": [-450, 450], "size": [420, 140], "hiddenX": -450, "visibleX": -90}
# The arc gauge: a bar bent onto a half ring above its pivot, in the bottom-right corner above the
# banner, clear of the top row's phase texts and of the joystick's usual place.
ARC = {"anchor": [1, 0], "position": [-260, 420], "size": [400, 60], "radius": 150, "angle": 180, "segments": 32,
       "color": [1.0, 0.2, 0.8, 1]}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), position=(0, 0), size=(100, 100)):
    anchor_max = anchor_max or anchor_min
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "pivot": list(pivot), "anchoredPosition": list(position),
                                                "sizeDelta": list(size)}}


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def canvas_components():
    """The components that make the menus' root a screen canvas scaled from the reference size."""
    return [stretch(), {"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1248, 2688], "matchWidthOrHeight": 0}}]


def arrow_prefab(obj, comp):
    return {"root": obj("RioterArrow", components=[
        rect(pivot=(0.5, 1), size=ARROW_SIZE), comp("Image", sprite="Sprites/HUD/RioterArrow", color=[1, 1, 1, 1])])}


def hud_children(obj, comp, base):
    """Widgets under MenuGame; `base` is MenuGame's path in the scene."""
    arrows = obj("UIArrows", components=[stretch(), comp("UIArrows", arrowPrefab="Prefabs/RioterArrow")])
    c = COIN_PLATE
    coins = obj("CoinUI", components=[rect(c["anchor"], pivot=(1, 1), position=c["position"], size=c["size"]),
                                      comp("Image", color=[0.05, 0.05, 0.08, 0.85]), comp("CoinsDisplay")],
                children=[obj("Digits", components=[
                    stretch(), comp("Text", text="0", fontSize=72, alignment="MiddleCenter", color=[1, 1, 1, 1]),
                    comp("FontItem")])])
    k = KEY_STRIP
    keys, shines = [], []
    for i in range(3):
        keys.append(obj(f"Key{i + 1}", components=[rect((0, 0.5), position=[120 + i * 120, 0], size=[90, 90]),
                                                   comp("Image", sprite="Sprites/HUD/Key", preserveAspect=True)],
                        children=[obj("Shine", active=False, components=[
                            rect(size=[120, 120]), comp("Image", color=[1, 1, 0.6, 0.35])])]))
        shines.append(f"{base}/KeyLootFeedback/Key{i + 1}/Shine")
    strip = obj("KeyLootFeedback", components=[
        rect((0, 0.5), pivot=(0, 0.5), position=k["position"], size=k["size"]),
        comp("Image", color=[0.1, 0.1, 0.15, 0.8]),
        comp("KeyLootFeedback", _hiddenX=k["hiddenX"], _visibleX=k["visibleX"],
             _keyImages=[f"{base}/KeyLootFeedback/Key{i + 1}" for i in range(3)], _keyShiningFeedbacks=shines)],
        children=keys)
    a = ARC
    arc = obj("ArcGauge", components=[rect(a["anchor"], position=a["position"], size=a["size"]),
                                      comp("Image", color=a["color"]),
                                      comp("CircularMPImage", m_radius=a["radius"], m_arcAngle=a["angle"],
                                           m_segments=a["segments"])])
    return [arrows, coins, strip, arc]


def scene_services(obj, comp):
    """Root objects of the scene's currency, quality and font services."""
    return [
        obj("CurrencyManager", components=[comp("CurrencyManager"), comp("CurrencyItem", currencyType="Ticket")]),
        obj("ManagerQualitySetting", components=[comp("ManagerQualitySetting")]),
        obj("FontManager", components=[comp("FontManager", fontSetups=FONT_SETUPS)]),
    ]


def ad_board(obj, comp, map_name, half_width):
    """An in-scene ad surface on the left wall of a map, facing the track."""
    return obj("AdBoard", position=[-(half_width + 0.3), 3, 25],
               components=[comp("InSceneAdPlacement", placementName=f"{map_name}Board", size=[4, 2])])


# Coin pickups: gold spheres on the track (trigger colliders the player's body touches).
COIN_COLOR = [1.0, 0.8, 0.1, 1]


def coins(obj, comp, length):
    """A line of coins down a map's track, alternating sides of the centre line."""
    row = []
    for i, z in enumerate(range(15, int(length) - 15, 12)):
        x = 1.5 if i % 2 else -1.5
        row.append(obj(f"Coin{i + 1}", position=[x, 0.8, z], scale=[0.5, 0.5, 0.5], components=[
            comp("MeshFilter", primitive="Sphere"), comp("MeshRenderer", materials=["Materials/Coin"]),
            comp("SphereCollider", isTrigger=True, radius=0.5), comp("Coin")]))
    return obj("Coins", children=row)
