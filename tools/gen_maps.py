#!/usr/bin/env python3
"""Writes the game's maps and the "Game" scene that lists them.

Outputs (all under assets/):
  Maps/<Name>.prefab.json      one template per map (floor, walls, buildings, spots, groups)
  Prefabs/<Name>.prefab.json   the small templates the template table names
  Materials/<Name>.asset.json  the colours of the maps
  Sounds/SoundConfig.asset.json the sound configuration (map musics, win jingle)
  AI/RioterDifficultySettings.asset.json, AI/PoliceDifficultySettings.asset.json  difficulty per tier
  Scenes/Game.json             the game scene, with the map list in map order

A map's layout is read and changed in MAPS below. Run from anywhere: python3 tools/gen_maps.py
"""
import os

import bot_content
import camera_content
import feedback_content
import hud_content
import level_content
import looks_content
import menu_content
import project_settings
from scene_documents import comp, obj, write_json
import player_content
import racer_content
import redlight_content
import ragdoll_content
import sound_content

# Layer of the walkable geometry ("Ground" in the project settings).
GROUND_LAYER = project_settings.layer("Ground")

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

MATERIALS = {
    "Floor": [0.45, 0.5, 0.45, 1],
    "Wall": [0.85, 0.55, 0.2, 1],
    "BuildingRed": [0.8, 0.18, 0.15, 1],
    "BuildingBlue": [0.15, 0.3, 0.85, 1],
    "BuildingYellow": [0.9, 0.8, 0.15, 1],
    "FinishLine": [0.95, 0.95, 0.95, 1],
    "DecorCity": [0.3, 0.3, 0.32, 1],
    "DecorHarbor": [0.25, 0.35, 0.5, 1],
    "DecorPark": [0.25, 0.45, 0.2, 1],
    "Player": [0.95, 0.6, 0.1, 1],
    "Police": [0.1, 0.15, 0.5, 1],
    "Racer": [0.7, 0.3, 0.7, 1],
    "Coin": hud_content.COIN_COLOR,
}

# Track: half width, length; buildings: (side -1 left / 1 right, z, height, material).
MAPS = [
    {"name": "RiotMap1", "type": "Riot", "decor": "City", "isCop": False, "halfWidth": 6, "length": 80,
     "buildings": [(-1, 22, 8, "BuildingRed"), (1, 30, 10, "BuildingBlue"), (-1, 45, 12, "BuildingYellow"),
                   (1, 58, 9, "BuildingRed")],
     "aiSpots": [(-3, 25), (3, 40), (0, 55)], "racers": racer_content.racer_spots(19, 6, 6), "gantry": 49},
    {"name": "RiotMap2", "type": "Riot", "decor": "Harbor", "isCop": False, "halfWidth": 7, "length": 90,
     "buildings": [(1, 20, 9, "BuildingYellow"), (-1, 34, 11, "BuildingBlue"), (1, 50, 8, "BuildingRed"),
                   (-1, 66, 10, "BuildingYellow")],
     "aiSpots": [(-3, 30), (3, 45), (-2, 60), (2, 70)], "racers": [(-2, 5), (2, 5), (-4, 6), (4, 6), (0, 7)]},
    {"name": "CopMap1", "type": "Riot", "decor": "City", "isCop": True, "halfWidth": 8, "length": 70,
     "buildings": [(-1, 18, 10, "BuildingBlue"), (1, 28, 8, "BuildingRed"), (-1, 40, 9, "BuildingYellow"),
                   (1, 52, 12, "BuildingBlue")],
     "aiSpots": [(-4, 35), (4, 45)], "racers": [(-3, 12), (0, 12), (3, 12), (-3, 15), (0, 15), (3, 15)],
     "copStarts": [(-2, 3), (0, 3), (2, 3)]},
    {"name": "RiotMap3", "type": "Riot", "decor": "Park", "isCop": False, "halfWidth": 6, "length": 100,
     "buildings": [(-1, 25, 8, "BuildingYellow"), (1, 40, 12, "BuildingRed"), (-1, 60, 10, "BuildingBlue"),
                   (1, 80, 9, "BuildingYellow")],
     "aiSpots": [(-2, 30), (2, 50), (-2, 70), (2, 85)], "racers": [(-2, 5), (2, 5), (-4, 6), (4, 6)]},
    {"name": "ParkourMap1", "type": "Parkour", "decor": "Park", "isCop": False, "halfWidth": 5, "length": 90,
     "buildings": [(1, 24, 14, "BuildingBlue"), (-1, 38, 10, "BuildingRed"), (1, 56, 12, "BuildingYellow")],
     "aiSpots": [], "racers": [(-2, 5), (2, 5), (0, 6)]},
    {"name": "SquidMap1", "type": "Squid", "decor": "Harbor", "isCop": False, "halfWidth": 9, "length": 70,
     "buildings": [(-1, 30, 8, "BuildingRed"), (1, 30, 8, "BuildingBlue")],
     "aiSpots": [], "racers": [(-6, 5), (-3, 5), (3, 5), (6, 5), (-4, 6), (4, 6)]},
]

# Navigation tiles of the engine's default build settings: 64 cells of agent radius 0.5 / 3. A
# link whose ends lie farther apart than one tile is refused by the engine, so boxes stay within it.
NAV_TILE_SPAN = 64 * 0.5 / 3

# Climbable boxes: (x as a share of the half width, z, depth along the track) per map; 1 m high,
# 2 m wide, each with a navigation link over it.
CLIMBABLE_BOX = {"width": 2.0, "height": 1.0, "linkLengthOffset": 0.6, "linkSizeOffset": 0.0}
CLIMBABLE_BOXES = {
    "RiotMap1": [(-0.6, 34, 1.5), (0.6, 50, 1.5)],
    "RiotMap2": [(0.6, 28, 1.5), (-0.6, 56, 2.0)],
    "CopMap1": [(-0.6, 30, 1.5)],
    "RiotMap3": [(0.6, 35, 1.5), (-0.6, 65, 2.0)],
    "ParkourMap1": [(-0.5, 30, 2.0), (0.5, 48, 2.0), (-0.5, 66, 2.0)],
    "SquidMap1": [],
}

# Route: the main spline follows the centre line from the start to past the finish, one knot every
# ROUTE_KNOT_STEP metres; the branch leaves it at its second knot, swings to one side and rejoins it
# two knots later. Knot sizes are the route width in world units.
ROUTE_KNOT_STEP = 15
ROUTE_MARGIN = 1.5  # kept clear of each wall

# Decors under Game/Decors, one per name the maps use.
DECORS = {"City": "DecorCity", "Harbor": "DecorHarbor", "Park": "DecorPark"}

START_Z = 3  # the rioter start, on the track's centre line
CAM_POSITION = [0, 6, -9]
CAM_ROTATION = [22, 0, 0]
CAM_FOV = 60


def mesh(primitive, material):
    return [comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])]


def box(position, scale, material, layer=None, name="Box", collider=True):
    comps = mesh("Cube", material)
    if collider:
        comps.append(comp("BoxCollider"))
    return obj(name, position=position, scale=scale, components=comps, layer=layer)


def points(name, coords):
    return obj(name, children=[obj(f"{name}{i + 1}", position=[x, 0, z]) for i, (x, z) in enumerate(coords)])


def knot(x, z, size):
    return {"position": [x, 0, z], "size": size, "mode": "AutoSmooth"}


def route(m):
    """The route object: the main spline, one branch joined by two junctions, and the path handler."""
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    finish = length - 10
    end = finish + 4  # past the finish line, so racers run through it
    zs = [START_Z]
    while zs[-1] + ROUTE_KNOT_STEP < end:
        zs.append(zs[-1] + ROUTE_KNOT_STEP)
    zs.append(end)
    if len(zs) < 5:
        raise SystemExit(f"{name}: the track is too short for a branch")
    width = 2 * (hw - ROUTE_MARGIN)
    main = {"name": "Main", "closed": False, "knots": [knot(0, z, width) for z in zs]}
    side = -1 if len(m["buildings"]) % 2 else 1
    offset = side * hw / 2
    branch_width = hw - ROUTE_MARGIN
    branch = {"name": "Branch", "closed": False, "knots": [
        knot(0, zs[1], width), knot(offset, zs[1] + ROUTE_KNOT_STEP * 0.6, branch_width),
        knot(offset, zs[3] - ROUTE_KNOT_STEP * 0.6, branch_width), knot(0, zs[3], width)]}
    # Every junction has a spline continuing past it: the main spline at both, the branch at its start.
    links = [[{"spline": 1, "knot": 0}, {"spline": 0, "knot": 1}],
             [{"spline": 1, "knot": 3}, {"spline": 0, "knot": 3}]]
    handler = comp("AIPathHandler", _splineContainer=f"{name}/Route", _mainSplineIndex=0, _stepDistance=8,
                   _stepDistanceVariance=0.25, _widthSpreadPercent=0.8, _maxNavMeshSearchDist=50, _maxNodeCheck=3)
    return obj("Route", components=[comp("SplineContainer", splines=[main, branch], knotLinks=links), handler])


def climbable_boxes(m):
    hw = m["halfWidth"]
    boxes = []
    for i, (share, z, depth) in enumerate(CLIMBABLE_BOXES[m["name"]]):
        span = depth + 2 * CLIMBABLE_BOX["linkLengthOffset"]
        if span > NAV_TILE_SPAN:
            raise SystemExit(f"{m['name']}: climbable box {i + 1} needs a {span} m link, more than one tile")
        h = CLIMBABLE_BOX["height"]
        b = box([share * hw, h / 2, z], [CLIMBABLE_BOX["width"], h, depth], "Wall", layer=GROUND_LAYER,
                name=f"ClimbableBox{i + 1}")
        b["tag"] = "Climbable"
        b["components"].append(comp("Climbable"))
        b["components"].append(comp("AIClimbableBox", _linkLengthOffset=CLIMBABLE_BOX["linkLengthOffset"],
                                    _linkSizeOffset=CLIMBABLE_BOX["linkSizeOffset"]))
        boxes.append(b)
    return obj("ClimbableBoxes", children=boxes)


def map_template(m):
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    mid = length / 2 - 5
    floor = obj("Floor", position=[0, 0, mid], scale=[hw * 2 / 10, 1, length / 10], layer=GROUND_LAYER,
                components=mesh("Plane", "Floor") + [comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0])])
    walls = obj("Walls", children=[
        box([-(hw + 0.5), 1, mid], [1, 2, length], "Wall", name="WallLeft"),
        box([hw + 0.5, 1, mid], [1, 2, length], "Wall", name="WallRight"),
    ])
    buildings = []
    for i, (side, z, height, material) in enumerate(m["buildings"]):
        x = side * (hw + 5)
        buildings.append(obj(f"Building{i + 1}", position=[x, 0, z], children=[
            box([0, height / 2, 0], [6, height, 6], material, name="Body"),
            obj("RespawnPoint", position=[-side * 6, 0, 0], tag="RespawnPoint"),
        ]))
    spots = [(((i % 3) - 1) * (hw - 2), z) for i, z in enumerate(range(10, int(length) - 10, 8))]
    children = [
        floor,
        walls,
    ] + ([feedback_content.gantry(box, m["gantry"], hw)] if "gantry" in m else []) + [
        obj("Buildings", children=buildings),
        obj("playerPos", position=[0, 0, START_Z]),
        points("positions", spots),
        points("AISpots", m["aiSpots"]),
        points("NewAISpots", m["racers"]),
        obj("winLine", position=[0, 0, length - 10], children=[
            box([0, 0.03, 0], [hw * 2, 0.05, 1.5], "FinishLine", name="FinishStripe", collider=False),
            level_content.finish_trigger(m)]),
        obj("obstacles"),
        obj("obstaclesSup"),
    ] + list(bot_content.police_groups(name, {
        "Police": obj("Police"), "policeSup": obj("policeSup"), "policeMore": obj("policeMore")}).values()) + [
        obj("directionArrows", children=level_content.direction_arrows(m)),
        climbable_boxes(m),
        route(m),
        hud_content.ad_board(obj, comp, name, hw),
        hud_content.coins(obj, comp, length),
        looks_content.metal_floor(length),
    ] + level_content.elements(m) + redlight_content.guards(m)
    fields = {
        "decorsName": m["decor"],
        "direction": [0, 0, 1],
        "centeredCameraOffset": [0, 6, -9],
        "copCameraOffset": [0, 12, -10],
        "mapType": m["type"],
        "isCop": m["isCop"],
        "buildingsParent": f"{name}/Buildings",
        "playerPos": f"{name}/playerPos",
        "positions": f"{name}/positions",
        "AISpots": f"{name}/AISpots",
        "NewAISpots": f"{name}/NewAISpots",
        "winLine": f"{name}/winLine",
        "obstacles": f"{name}/obstacles",
        "obstaclesSup": f"{name}/obstaclesSup",
        "policeSup": f"{name}/policeSup",
        "policeMore": f"{name}/policeMore",
        "directionArrows": f"{name}/directionArrows",
        "racerPrefab": "Prefabs/Racer",
        "soundConfig": "Sounds/SoundConfig",
        "_AIPathHandler": {"path": f"{name}/Route", "component": "AIPathHandler"},
    }
    if "copStarts" in m:
        children.append(points("copPos", m["copStarts"]))
        fields["copPos"] = f"{name}/copPos"
    components = [comp("Map", **fields)] + redlight_content.map_components(m) + [
                  comp("NavMeshSurface", collectObjects="Children", layerMask=1 << GROUND_LAYER)]
    return {"root": obj(name, components=components, children=children)}


def unit_template(name, material, components):
    # The second child is the point cannons aim at.
    return {"root": obj(name, components=components, children=[
        obj("Body", position=[0, 1, 0], components=mesh("Capsule", material)),
        obj("AimPoint", position=[0, 1, 0])])}


PREFABS = {
    "Civilian": ragdoll_content.with_ragdoll(
        bot_content.civilian(), "BotBody",
        [comp("ClimbBehaviour"), comp("ObstacleCollision", soundConfig="Sounds/SoundConfig")], body="Avatar"),
    "Racer": ragdoll_content.with_ragdoll(racer_content.racer_template(), "RacerBody", body="Avatar"),
    "WinEffect": {"root": obj("WinEffect")},
    "PickCoinEffect": {"root": obj("PickCoinEffect")},
    "Quad": {"root": obj("Quad", children=[box([0, 0.4, 0], [1.2, 0.6, 2], "BuildingYellow", name="Body")])},
    "RioterArrow": hud_content.arrow_prefab(obj, comp),
}

SOUND_CONFIG = sound_content.SOUND_CONFIG


def decor(name, material):
    # A wide ground around the track and a small walkable square for its navigation surface.
    return obj(name, active=False, components=[
        comp("NavMeshSurface", collectObjects="Children", layerMask=1 << GROUND_LAYER)], children=[
        obj("Ground", position=[0, -0.05, 40], scale=[30, 1, 30], components=mesh("Plane", material)),
        box([0, -0.1, -20], [10, 0.2, 10], material, layer=GROUND_LAYER, name="Square"),
    ])


def menu_game(path):
    """The in-game HUD: the game flow's widgets, the HUD widgets, the joystick and the top buttons."""
    top, top_fields = menu_content.game_top(path)
    return obj("MenuGame", components=[hud_content.stretch(), comp("MenuGame", **{
        "joystick": f"{path}/Joystick", "comboMeter": f"{path}/ComboMeter", "killCounter": f"{path}/KillCounter",
        "uIArrows": f"{path}/UIArrows", "keyLootFeedback": f"{path}/KeyLootFeedback",
        "dynamicJoystick": f"{path}/JoystickCanvas/DynamicJoystick", **top_fields}),
        feedback_content.arrest_feedback(comp, path)],
        children=[obj("Joystick", components=[comp("Joystick")]),
                  feedback_content.combo_meter(obj, comp, hud_content.rect, path),
                  obj("KillCounter", components=[comp("KillCounter")])]
        + hud_content.hud_children(obj, comp, path)
        + [player_content.joystick(path), top])


def screen(name, path):
    return menu_game(path) if name == "MenuGame" else menu_content.screens()[name](path)


SCREENS = ["MenuChooseTeam", "MenuHome", "MenuGame", "MenuLose", "MenuWin", "MenuWillWin"]


def scene():
    menus = obj("Menus", components=hud_content.canvas_components(),
                children=[screen(n, "Menus/" + n) for n in SCREENS])
    # Nothing shows the will-win screen; the others are hidden by the flow's first state.
    menus["children"][-1]["active"] = False
    menus["children"].append(camera_content.wasted_text(obj, comp, hud_content.rect))
    game = obj("Game", components=[
        comp("Game", menuChooseTeam="Menus/MenuChooseTeam", menuHome="Menus/MenuHome", menuGame="Menus/MenuGame",
             menuLose="Menus/MenuLose", menuWin="Menus/MenuWin", menuWillWin="Menus/MenuWillWin",
             light="Directional Light", decors="Game/Decors", soundConfig="Sounds/SoundConfig",
             _rioterDifficultySettings="AI/RioterDifficultySettings",
             _policeDifficultySettings="AI/PoliceDifficultySettings",
             coinUI="Menus/MenuGame/CoinUI"),
        comp("PanController")], children=[
        obj("Decors", children=[decor(n, mat) for n, mat in DECORS.items()])])
    resources = obj("ResourcesManager", components=[comp(
        "ResourcesManager",
        prefabs=[{"name": n, "prefab": "Prefabs/" + n} for n in ("Civilian", "WinEffect", "Quad", "PickCoinEffect")] +
                [{"name": n, "prefab": "Prefabs/" + n} for n in player_content.EFFECTS] +
                [{"name": n, "prefab": "Prefabs/" + n}
                 for n in level_content.TEMPLATE_NAMES + redlight_content.TEMPLATE_NAMES] +
                [{"name": n, "prefab": "Prefabs/" + n} for n in feedback_content.TABLE_NAMES],
        mapList=[{"map": "Maps/" + m["name"], "isCop": m["isCop"]} for m in MAPS],
        squidMap="Maps/" + next(m["name"] for m in MAPS if m["type"] == "Squid"))])
    player = player_content.player(START_Z)
    character = player["children"][0]
    character["components"] += feedback_content.character_components(comp, "Player/Character")
    character["children"] += feedback_content.character_children(obj, comp, "Player/Character")
    next(x for x in character["components"] if x["type"] == "Character")["fields"]["comboCollider"] = \
        "Player/Character/ComboCollider"
    cam = camera_content.rig(obj, comp, CAM_POSITION, CAM_ROTATION, CAM_FOV, "Menus/WastedText")
    light = obj("Directional Light", rotation=[50, -30, 0],
                components=[comp("Light", type="Directional", intensity=1)])
    return {"objects": [game, obj("DataManager", components=[comp("DataManager")]), resources, player, cam, light,
                        menus, obj("GadsmeManager", components=[comp("GadsmeManager")])]
            + hud_content.scene_services(obj, comp)}


# Difficulty per tier; untouched entries keep every multiplier at 1 (prediction time 0).
RIOTER_DIFFICULTY = {
    "bronze": {"speedMultiplier": 0.85, "trajectorySpreadMultiplier": 1.3, "branchRandomness": 1,
               "destinationStepMultiplier": 1, "navigationUpdateMultiplier": 1.3,
               "avoidancePriorityRandomness": 1, "extraRotationMultiplier": 0.8},
    "silver": {"speedMultiplier": 0.95, "trajectorySpreadMultiplier": 1.1, "branchRandomness": 0.8,
               "destinationStepMultiplier": 1, "navigationUpdateMultiplier": 1.1,
               "avoidancePriorityRandomness": 0.8, "extraRotationMultiplier": 0.9},
    "gold": {"speedMultiplier": 1.05, "trajectorySpreadMultiplier": 0.9, "branchRandomness": 0.6,
             "destinationStepMultiplier": 1.1, "navigationUpdateMultiplier": 0.9,
             "avoidancePriorityRandomness": 0.6, "extraRotationMultiplier": 1.1},
    "diamond": {"speedMultiplier": 1.15, "trajectorySpreadMultiplier": 0.7, "branchRandomness": 0.4,
                "destinationStepMultiplier": 1.2, "navigationUpdateMultiplier": 0.75,
                "avoidancePriorityRandomness": 0.4, "extraRotationMultiplier": 1.25},
}
POLICE_DIFFICULTY = {
    "bronze": {"movementSpeedMultiplier": 0.85, "detectionDistanceMultiplier": 0.85,
               "chaseRefreshIntervalMultiplier": 1.3, "targetPredictionTime": 0, "extraRotationMultiplier": 0.85,
               "attackDistanceMultiplier": 0.9, "attackCooldownMultiplier": 1.3,
               "unblockCheckIntervalMultiplier": 1.2},
    "silver": {"movementSpeedMultiplier": 0.95, "detectionDistanceMultiplier": 0.95,
               "chaseRefreshIntervalMultiplier": 1.1, "targetPredictionTime": 0.1, "extraRotationMultiplier": 0.95,
               "attackDistanceMultiplier": 1, "attackCooldownMultiplier": 1.1, "unblockCheckIntervalMultiplier": 1},
    "gold": {"movementSpeedMultiplier": 1.05, "detectionDistanceMultiplier": 1.1,
             "chaseRefreshIntervalMultiplier": 0.9, "targetPredictionTime": 0.25, "extraRotationMultiplier": 1.1,
             "attackDistanceMultiplier": 1.05, "attackCooldownMultiplier": 0.9, "unblockCheckIntervalMultiplier": 0.9},
    "diamond": {"movementSpeedMultiplier": 1.15, "detectionDistanceMultiplier": 1.25,
                "chaseRefreshIntervalMultiplier": 0.75, "targetPredictionTime": 0.4, "extraRotationMultiplier": 1.25,
                "attackDistanceMultiplier": 1.1, "attackCooldownMultiplier": 0.8,
                "unblockCheckIntervalMultiplier": 0.8},
}


if __name__ == "__main__":
    for name, color in {**MATERIALS, **level_content.MATERIALS, **redlight_content.MATERIALS}.items():
        write_json(f"Materials/{name}.asset.json", {"shader": "Universal Render Pipeline/Lit",
                                               "colors": {"_BaseColor": color}})
    for m in MAPS:
        write_json(f"Maps/{m['name']}.prefab.json", map_template(m))
    for name, document in {**PREFABS, **player_content.EFFECTS, **looks_content.PREFABS,
                           **level_content.PREFABS, **feedback_content.templates(obj, comp),
                           **redlight_content.PREFABS}.items():
        write_json(f"Prefabs/{name}.prefab.json", document)
    missing = [n for n in sound_content.clip_names()
               if not os.path.exists(os.path.join(ROOT, "Sounds", "Effects", n + ".wav"))]
    if missing:
        raise SystemExit(f"clips missing from assets/Sounds/Effects (run gen_sdk_sounds.py): {missing}")
    write_json("Sounds/SoundConfig.asset.json", {**feedback_content.SOUNDS, **SOUND_CONFIG})
    for name, document in {**feedback_content.MATERIALS, **looks_content.MATERIALS}.items():
        write_json(f"Materials/{name}.asset.json", document)
    write_json("AI/RioterDifficultySettings.asset.json", RIOTER_DIFFICULTY)
    write_json("AI/PoliceDifficultySettings.asset.json", POLICE_DIFFICULTY)
    write_json("Scenes/Game.json", scene())
    for name in SCREENS:
        write_json(f"Prefabs/Menus/{name}.prefab.json", {"root": screen(name, name)})
    for path, document in menu_content.templates().items():
        write_json(path + ".prefab.json", document)
    for path, document in menu_content.item_assets().items():
        write_json(path + ".asset.json", document)
    player_content.write_content()
    camera_content.write_content()
    bot_content.write_content()
    racer_content.write_content()
    print(f"wrote {len(MAPS)} maps, {len(PREFABS)} templates, {len(MATERIALS)} materials and the Game scene")
