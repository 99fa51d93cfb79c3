"""The game's menus for tools/gen_maps.py: home (with the bonus panel and the customization
screen), in-game HUD buttons and the revive popup, lose, win, will-win and choose-team, laid out
in UI reference units (1248 x 2688, y up), plus the item assets and button templates of the
customization screen.

Each screen is built by a function of the path its root has in the document: the scene places the
screens under "Menus", and each screen's template (Prefabs/Menus/<name>) has it as its root.
"""
from hud_content import rect, stretch
import redlight_content
from scene_documents import comp, obj

SOUND_CONFIG = "Sounds/SoundConfig"
WHITE = [1, 1, 1, 1]
INK = [0.08, 0.06, 0.15, 1]
DIM = [0.02, 0.03, 0.08, 0.78]
YELLOW = [1, 0.86, 0.25, 1]
AD_PINK = [1, 0.3, 0.65, 1]

# Bonus buttons: the bonus, its label, and the label on cop maps (two rows per map type at least).
BONUSES = [("Armor", "HELMET", "HELMET"), ("Roller", "ROLLERS", "ROLLERS"), ("NoTrap", "NO TRAPS", "NO TRAPS"),
           ("SlowCops", "SLOW COPS", "FAST LEGS"), ("LessCops", "FEWER COPS", "FEWER RIOTERS"),
           ("Giant", "GIANT", "GIANT"), ("DeltaPlane", "GLIDER", "GLIDER"), ("Quad", "QUAD", "QUAD")]
BONUS_BUTTON = [460, 300]
# Customization items.
# The first is the player's own colour: a fresh install equips it.
COLORS = [("Red", [0.71, 0, 0, 1]), ("Orange", [1, 0.55, 0.1, 1]), ("Blue", [0.2, 0.45, 1, 1]),
          ("Green", [0.2, 0.8, 0.3, 1]), ("Purple", [0.6, 0.3, 0.9, 1]), ("Pink", [1, 0.45, 0.75, 1]),
          ("Black", [0.15, 0.15, 0.18, 1]), ("White", [0.95, 0.95, 0.95, 1]), ("Yellow", [1, 0.9, 0.2, 1]),
          ("Teal", [0.1, 0.7, 0.7, 1])]
HATS = [("NONE", "Sprites/Menus/HatNone"), ("Cap", "Sprites/Menus/HatCap"), ("Crown", "Sprites/Menus/HatCrown"),
        ("Beanie", "Sprites/Menus/HatBeanie")]
ITEM_CELL = [180, 180]


def label(name, text, size, rect_component, color=WHITE, outline=True, rich=False):
    fields = {"text": text, "fontSize": size, "alignment": "MiddleCenter", "color": color, "fontStyle": "Bold"}
    return obj(name, components=[rect_component, comp("RichText" if rich else "Text", **fields)])


def sliced(sprite, color=WHITE, **extra):
    return comp("Image", sprite=f"Sprites/Menus/{sprite}", type="Sliced", color=color, **extra)


def button(path, name, sprite, text, rect_component, size=72, cancel=False, children=(), components=(),
           active=None):
    me = f"{path}/{name}"
    return obj(name, active=active, components=[rect_component, sliced(sprite),
                                                comp("Button", targetGraphic=me),
                                                comp("ButtonSound", button=me, soundConfig=SOUND_CONFIG,
                                                     isCancel=cancel), *components],
               children=[label("Label", text, size, stretch()), *children])


def ad_badge(name="AdIcon"):
    return obj(name, components=[rect((1, 1), pivot=(0.5, 0.5), position=[-14, -14], size=[84, 84]),
                                 comp("Image", sprite="Sprites/Menus/AdBadge", color=AD_PINK, raycastTarget=False)])


def dim_background():
    return obj("Dim", components=[stretch(), comp("Image", color=DIM)])


def panel(name, position, size, children=(), anchor=(0.5, 0.5)):
    return obj(name, components=[rect(anchor, position=position, size=size), sliced("Panel")], children=list(children))


# --- Home ------------------------------------------------------------------------------------

def bonus_button(path, i, bonus, text, cop_text):
    name = f"Bonus{i + 1}"
    me = f"{path}/{name}"
    return obj(name, components=[
        rect(size=BONUS_BUTTON), sliced("ButtonBlue"), comp("Button", targetGraphic=me),
        comp("ButtonSound", button=me, soundConfig=SOUND_CONFIG),
        comp("BonusActivation", bonus=bonus, chance=10, active=f"{me}/Active", normal=[f"{me}/Label"],
             cops=[f"{me}/CopLabel"], adIcon=f"{me}/AdIcon")], children=[
        label("Label", text, 64, rect(position=[0, 20], size=[420, 160])),
        label("CopLabel", cop_text, 64, rect(position=[0, 20], size=[420, 160]), color=[0.8, 0.9, 1, 1]),
        label("Watch", "FREE", 44, rect((0.5, 0), position=[0, 60], size=[300, 70]), color=YELLOW),
        obj("Active", active=False, children=[label("Tick", "TAKEN", 56, rect((0.5, 0), position=[0, 60],
                                                                             size=[300, 70]),
                                                    color=[0.6, 1, 0.6, 1])],
            components=[stretch()]),
        ad_badge()])


def bonus_panel(path):
    me = f"{path}/Bonuses"
    parent = f"{me}/Buttons"
    return obj("Bonuses", components=[rect(position=[0, -150], size=[1120, 700]), sliced("Panel"),
                                      comp("Bonuses", bParent=parent, bNo=f"{me}/No", bPlay=f"{path}/Play")],
               children=[
                   label("Title", "PICK A FREE BONUS", 76, rect((0.5, 1), position=[0, -90], size=[1000, 110]),
                         color=YELLOW),
                   obj("Buttons", components=[
                       rect(position=[0, 10], size=[1040, 320]),
                       comp("HorizontalLayoutGroup", spacing=60, childAlignment="MiddleCenter",
                            childControlWidth=False, childControlHeight=False, childForceExpandWidth=False,
                            childForceExpandHeight=False)],
                       children=[bonus_button(parent, i, *b) for i, b in enumerate(BONUSES)]),
                   button(me, "No", "ButtonGrey", "No thanks", rect((0.5, 0), position=[0, 110], size=[420, 120]),
                          size=56, cancel=True, active=False),
               ])


def item_button_template(kind):
    """The colour or hat button of the customization screen."""
    root = f"{kind}Button"
    fields = {"_unlockableBorder": f"{root}/Border", "_rewardedIcone": f"{root}/AdIcon", "_locked": f"{root}/Lock"}
    children = [obj("Border", components=[rect((0, 0), (1, 1), size=[16, 16]),
                                          sliced("ButtonGrey", fillCenter=False, raycastTarget=False)])]
    if kind == "Color":
        components = [sliced("ButtonGrey"), comp("Button", targetGraphic=root),
                      comp("CustomizableColorButton", **fields)]
    else:
        children.append(obj("Hat", components=[rect(size=[130, 130]),
                                               comp("Image", sprite="Sprites/Menus/HatNone", preserveAspect=True,
                                                    raycastTarget=False)]))
        components = [sliced("ButtonBlue"), comp("Button", targetGraphic=root),
                      comp("CustomizableHatButton", _hatImage=f"{root}/Hat", **fields)]
    children += [obj("Lock", components=[rect((0, 0), position=[40, 40], size=[60, 60]),
                                         comp("Image", sprite="Sprites/Menus/Lock", color=INK, raycastTarget=False)]),
                 ad_badge()]
    return {"root": obj(root, components=[rect(size=ITEM_CELL), *components,
                                          comp("ButtonSound", button=root, soundConfig=SOUND_CONFIG)],
                        children=children)}


def customize_menu(path):
    me = f"{path}/CustomizeMenu"

    def grid(name, y):
        return obj(name, components=[
            rect((0.5, 1), pivot=(0.5, 1), position=[0, y], size=[1100, 420]),
            comp("GridLayoutGroup", cellSize=ITEM_CELL, spacing=[34, 34], childAlignment="UpperCenter",
                 constraint="FixedColumnCount", constraintCount=5)])

    return obj("CustomizeMenu", active=False, components=[
        stretch(), comp("Image", color=[0.05, 0.07, 0.16, 0.97]),
        comp("CustomizeMenu",
             _characterColorList=[f"Customization/Colors/{n}" for n, _ in COLORS],
             _characterHatList=[{"hatInfo": f"Customization/Hats/{n}"} for n, _ in HATS],
             _colorButtonLayout=f"{me}/Colors", _hatButtonLayout=f"{me}/Hats",
             _colorButtonPrefab="Prefabs/Menus/ColorButton", _hatButtonPrefab="Prefabs/Menus/HatButton",
             _exitButton=f"{me}/Exit", _gizmoChara=f"{me}/Preview/Gizmo", _pin=f"{me}/Pin")], children=[
        label("Title", "CUSTOMIZE", 110, rect((0.5, 1), position=[0, -200], size=[1000, 160]), color=YELLOW),
        obj("Preview", components=[rect((0.5, 1), pivot=(0.5, 1), position=[0, -320], size=[640, 640]),
                                   sliced("Panel"), comp("GizmoCharacterSwipeArea", objectToRotate=f"{me}/Preview/Gizmo",
                                                         rotationSpeed=5)],
            children=[obj("Gizmo", components=[rect(size=[300, 500]), comp("GizmoCharacter")]),
                      label("Hint", "drag to turn", 44, rect((0.5, 0), position=[0, 50], size=[600, 60]),
                            color=[0.75, 0.8, 0.95, 1], outline=False)]),
        label("Pin", "NEW!", 52, rect((0.5, 1), position=[260, -360], size=[200, 80]), color=AD_PINK),
        label("ColorsTitle", "COLOURS", 72, rect((0.5, 1), position=[0, -1040], size=[800, 100])),
        grid("Colors", -1110),
        label("HatsTitle", "HATS", 72, rect((0.5, 1), position=[0, -1600], size=[800, 100])),
        grid("Hats", -1670),
        button(me, "Exit", "ButtonRed", "X", rect((1, 1), position=[-110, -110], size=[150, 150]), size=80,
               cancel=True),
    ])


def home(path):
    return obj("MenuHome", components=[
        stretch(),
        comp("MenuHome", bPlay=f"{path}/Play", bSetting=f"{path}/Settings", bonuses=f"{path}/Bonuses",
             teamCopText=f"{path}/LevelPlate/TeamCopText", teamRiotText=f"{path}/LevelPlate/TeamRiotText",
             _customizeButton=f"{path}/Customize", _customizeMenu=f"{path}/CustomizeMenu",
             tLevelNumber=f"{path}/LevelPlate/LevelNumber")], children=[
        label("Title", "RIOT RUN", 170, rect((0.5, 1), position=[0, -300], size=[1200, 240]), color=YELLOW),
        panel("LevelPlate", [0, -560], [640, 240], anchor=(0.5, 1), children=[
            label("LevelNumber", "Level 1", 84, rect((0.5, 1), position=[0, -75], size=[600, 110])),
            label("TeamRiotText", "RIOTER", 56, rect((0.5, 0), position=[0, 60], size=[600, 80]),
                  color=[1, 0.55, 0.45, 1]),
            obj("TeamCopText", active=False, components=[
                rect((0.5, 0), position=[0, 60], size=[600, 80]),
                comp("Text", text="COP", fontSize=56, alignment="MiddleCenter", color=[0.55, 0.78, 1, 1],
                     fontStyle="Bold")])]),
        button(path, "Settings", "ButtonGrey", "...", rect((1, 1), position=[-110, -110], size=[150, 150]), size=80),
        bonus_panel(path),
        button(path, "Play", "ButtonGreen", "PLAY", rect((0.5, 0), position=[0, 520], size=[660, 230]), size=120),
        button(path, "Customize", "ButtonYellow", "SKINS", rect((0, 0), position=[210, 230], size=[320, 160]),
               size=64, components=[comp("Animator")], active=False),
        customize_menu(path),
    ])


# --- In-game ---------------------------------------------------------------------------------

def rescue(path):
    me = f"{path}/UIRescue"
    return obj("UIRescue", active=False, components=[
        stretch(), comp("UIRescue", seconds=5, leaveWhenFinish=True, iGauge=f"{me}/Panel/Gauge",
                        tNumber=f"{me}/Panel/Gauge/Number", bYes=f"{me}/Panel/Yes",
                        bNoThanks=f"{me}/Panel/NoThanks", adIcon=f"{me}/Panel/Yes/AdIcon")], children=[
        dim_background(),
        panel("Panel", [0, 100], [960, 1200], children=[
            label("Title", "SECOND CHANCE?", 90, rect((0.5, 1), position=[0, -120], size=[900, 130]), color=YELLOW),
            obj("Gauge", components=[
                rect(position=[0, 130], size=[440, 440]),
                comp("Image", sprite="Sprites/Menus/GaugeRing", type="Filled", fillMethod="Radial360",
                     fillOrigin=2, color=[0.35, 1, 0.45, 1])], children=[
                label("Number", "5", 200, rect(size=[300, 260]))]),
            button(f"{me}/Panel", "Yes", "ButtonGreen", "REVIVE", rect((0.5, 0), position=[0, 330], size=[620, 200]),
                   size=96, children=[ad_badge()]),
            button(f"{me}/Panel", "NoThanks", "ButtonGrey", "No thanks", rect((0.5, 0), position=[0, 130],
                                                                              size=[440, 120]),
                   size=56, cancel=True),
        ]),
    ])


def red_light(path):
    me = f"{path}/UILight"
    return obj("UILight", active=False, components=[
        rect((0.5, 1), pivot=(0.5, 1), position=[0, -330], size=[900, 260]), comp("CanvasGroup")], children=[
        obj("LightRed", components=[rect(position=[-330, 40], size=[140, 140]),
                                    comp("Image", sprite="Sprites/Menus/GaugeRing", color=[1, 0.2, 0.2, 1])]),
        # Shown in green only, faded out as green runs out.
        obj("GreenGroup", components=[rect(size=[900, 260]), comp("CanvasGroup")], children=[
            obj("LightGreen", components=[rect(position=[330, 40], size=[140, 140]),
                                          comp("Image", sprite="Sprites/Menus/GaugeRing", color=[0.2, 1, 0.3, 1])])]),
        label("Phase", "GREEN LIGHT", 80, rect(position=[0, 40], size=[520, 120])),
        obj("Fill", components=[rect((0.5, 0), position=[0, 20], size=[760, 30]),
                                comp("Image", type="Filled", fillMethod="Horizontal", color=YELLOW)]),
        redlight_content.banner(me, rect, label),
    ]), {"uiLight": me, "canvasGroup": f"{me}/GreenGroup", "iLight": [f"{me}/LightRed", f"{me}/GreenGroup/LightGreen"],
         "tLight": f"{me}/Phase", "iFill": f"{me}/Fill", "redGreenLightUI": f"{me}/Banner"}


def game_top(path):
    """The HUD's buttons and popups, on a canvas above the floating joystick's full-screen pad."""
    me = f"{path}/HudTop"
    light, light_fields = red_light(me)
    children = [
        button(me, "Back", "ButtonGrey", "<", rect((0, 1), position=[110, -110], size=[150, 150]), size=90,
               cancel=True),
        button(me, "Skip", "ButtonYellow", "SKIP", rect((1, 1), position=[-190, -270], size=[300, 150]), size=72,
               children=[ad_badge("AdSkip")]),
        light,
        redlight_content.tracker(me, rect),
        rescue(me),
    ]
    fields = {"bBack": f"{me}/Back", "bSkip": f"{me}/Skip", "adSkip": f"{me}/Skip/AdSkip",
              "uIRescue": f"{me}/UIRescue", **light_fields}
    top = obj("HudTop", components=[stretch(), comp("Canvas", sortingOrder=10)], children=children)
    return top, fields


# --- End screens -----------------------------------------------------------------------------

def lose(path):
    return obj("MenuLose", components=[stretch(), comp("MenuLose", bRetry=f"{path}/Panel/Retry",
                                                       bNext=f"{path}/Panel/Next")], children=[
        dim_background(),
        panel("Panel", [0, 100], [1000, 1100], children=[
            label("Title", "BUSTED!", 150, rect((0.5, 1), position=[0, -170], size=[900, 200]),
                  color=[1, 0.35, 0.3, 1]),
            label("Subtitle", "The cops got you", 64, rect((0.5, 1), position=[0, -330], size=[900, 90])),
            button(f"{path}/Panel", "Retry", "ButtonGreen", "RETRY", rect((0.5, 0), position=[0, 400],
                                                                          size=[620, 210]), size=100),
            button(f"{path}/Panel", "Next", "ButtonBlue", "SKIP LEVEL", rect((0.5, 0), position=[0, 170],
                                                                              size=[620, 160]), size=72),
        ]),
    ])


def win(path):
    return obj("MenuWin", components=[stretch(), comp("MenuWin", bNext=f"{path}/Panel/Next")], children=[
        dim_background(),
        panel("Panel", [0, 100], [1000, 1000], children=[
            label("Title", "LEVEL COMPLETE!", 100, rect((0.5, 1), position=[0, -190], size=[940, 260]), color=YELLOW),
            label("Subtitle", "You escaped the police", 60, rect((0.5, 1), position=[0, -390], size=[900, 90])),
            button(f"{path}/Panel", "Next", "ButtonGreen", "NEXT", rect((0.5, 0), position=[0, 220],
                                                                        size=[620, 220]), size=110),
        ]),
    ])


def will_win(path):
    me = f"{path}/Panel/FillPower"
    return obj("MenuWillWin", components=[stretch(), comp("MenuWillWin", fillPower=me)], children=[
        panel("Panel", [0, 300], [1000, 600], children=[
            label("Title", "ALMOST THERE!", 110, rect((0.5, 1), position=[0, -150], size=[940, 160]), color=YELLOW),
            obj("FillPower", components=[rect(position=[0, -80], size=[800, 90]),
                                         comp("Slider", value=0.65, fillRect=f"{me}/Fill")], children=[
                obj("Background", components=[stretch(), sliced("ButtonGrey")]),
                obj("Fill", components=[rect((0, 0), (0.65, 1), size=[0, 0]), sliced("ButtonGreen")])]),
        ]),
    ])


def choose_team(path):
    p = f"{path}/Panel"
    return obj("MenuChooseTeam", components=[
        stretch(), comp("MenuChooseTeam", bRiot=f"{p}/Riot", bCop=f"{p}/Cop", bRandom=f"{p}/Random",
                        bSetting=f"{path}/Settings")], children=[
        dim_background(),
        panel("Panel", [0, 0], [1000, 1300], children=[
            label("Title", "CHOOSE YOUR SIDE", 100, rect((0.5, 1), position=[0, -150], size=[940, 160]),
                  color=YELLOW),
            button(p, "Riot", "ButtonRed", "RIOTER", rect(position=[0, 170], size=[640, 210]), size=96),
            button(p, "Cop", "ButtonBlue", "COP", rect(position=[0, -90], size=[640, 210]), size=96),
            button(p, "Random", "ButtonYellow", "RANDOM", rect(position=[0, -350], size=[640, 180]), size=80),
        ]),
        button(path, "Settings", "ButtonGrey", "...", rect((1, 1), position=[-110, -110], size=[150, 150]), size=80),
    ])


def item_assets():
    """The customization items as data assets, by resource path."""
    out = {f"Customization/Colors/{n}": {"_id": n, "Color": c} for n, c in COLORS}
    out.update({f"Customization/Hats/{n}": {"_id": n, "HatSprite": s} for n, s in HATS})
    return out


def templates():
    """The item button templates, by resource path."""
    return {"Prefabs/Menus/ColorButton": item_button_template("Color"),
            "Prefabs/Menus/HatButton": item_button_template("Hat")}


def game_fields(path):
    """MenuGame's fields for the widgets built here."""
    return game_top(path)[1]


def screens():
    """Each screen's builder by its template name."""
    return {"MenuChooseTeam": choose_team, "MenuHome": home, "MenuLose": lose, "MenuWin": win,
            "MenuWillWin": will_win}
