#!/usr/bin/env python3
"""The level elements of the generated maps: the finish trigger and end line, obstacles and pads,
cannons, cars and props, with the small templates they spawn.

tools/gen_maps.py calls finish_trigger() for each map's winLine, elements() for the rest of a map's
children, and writes MATERIALS and PREFABS with its own; TEMPLATE_NAMES join the template table.

Map kinds and what they hold (x is across the track, z along it; the autopilot's line stays
within the half width minus 2, so hazards beside it sit nearer the walls):
  rioter maps  pads on the line, poles, a piston, a roll and a sliding door beside it, a boulder
               gutter outside the right wall, a cannon outside the left wall, a car, props, the end line
  cop map      the same pads and obstacles (the cop's tag is not a runner's, so pads ignore him), a
               cannon that switches itself off, the end line with its car's feedback hidden
  parkour map  pads, poles, pistons, a roll and doors, the end line
  red-light    the end line and props only: the guards are the hazard there
"""
from scene_documents import comp, obj

MATERIALS = {
    "BumpPad": [0.9, 0.1, 0.8, 1],
    "SpeedPad": [0.1, 0.85, 0.9, 1],
    "Pole": [0.95, 0.35, 0.05, 1],
    "Piston": [0.55, 0.55, 0.62, 1],
    "Door": [0.6, 0.35, 0.15, 1],
    "Roll": [0.95, 0.55, 0.1, 1],
    "Log": [0.45, 0.28, 0.12, 1],
    "Boulder": [0.5, 0.45, 0.4, 1],
    "Gutter": [0.35, 0.32, 0.3, 1],
    "Cannon": [0.45, 0.25, 0.1, 1],
    "CannonBall": [0.08, 0.08, 0.08, 1],
    "Car": [0.1, 0.75, 0.3, 1],
    "Wheel": [0.1, 0.1, 0.1, 1],
    "EndArea": [1, 1, 1, 1],
    "EndWall": [0.85, 0.85, 0.9, 1],
    "EndFloor": [1, 1, 1, 1],
    "Arrow": [1, 0.85, 0, 1],
    "Water": [0.2, 0.5, 0.9, 1],
    "Crate": [0.75, 0.6, 0.35, 1],
    "Sign": [0.9, 0.9, 0.2, 1],
}

# The end zone's tiles run from red through yellow to green.
END_GRADIENT = {"mode": "Blend", "colorKeys": [[0, [0.9, 0.15, 0.1]], [0.5, [0.95, 0.85, 0.1]],
                                                [1, [0.1, 0.8, 0.3]]]}
END_TILES = 10
# EndLineGenerator lays tiles at x + 80 + 5i: this x centres them on the track.
END_LINE_X = -(80 + 5 * (END_TILES - 1) / 2)


def mesh(primitive, material):
    return [comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])]


def shape(name, primitive, material, position=None, scale=None, rotation=None, components=None, children=None,
          tag=None, layer=None, active=None):
    return obj(name, position=position, scale=scale, rotation=rotation, tag=tag, layer=layer, active=active,
               components=mesh(primitive, material) + (components or []), children=children)


def kinematic():
    return comp("Rigidbody", isKinematic=True, useGravity=False)


# ---- templates the elements spawn

def end_area():
    # A tile of the end zone, standing on its base point (EndLineGenerator puts it 2 below itself).
    # The tile's own renderer takes its colour; EndLineGenerator puts it 2 below itself.
    return {"root": shape("EndArea", "Cube", "EndArea", scale=[4.6, 3, 0.6], components=[
        comp("EndArea", text="EndArea/Label")], children=[
        obj("Label", position=[0, 0.7, -0.6], components=[comp("WorldText", text="X", fontSize=0.12, color=[1, 1, 1, 1])])])}


def wall_end():
    return {"root": shape("Wall", "Cube", "EndWall", position=None, scale=[0.5, 2, 1.8], components=[
        kinematic(), comp("BoxCollider", isTrigger=True, size=[1.2, 1.1, 1.1]), comp("Wall")])}


def cannon_ball():
    return {"root": shape("CannonBall", "Sphere", "CannonBall", scale=[0.6, 0.6, 0.6], tag="Obstacle", components=[
        comp("Rigidbody", mass=2), comp("SphereCollider", radius=0.5), comp("CannonBall")])}


def boulder():
    return {"root": shape("Boulder", "Sphere", "Boulder", scale=[1.2, 1.2, 1.2], tag="Obstacle", components=[
        comp("Rigidbody", mass=5), comp("SphereCollider", radius=0.5), comp("RollingElement")])}


def end_floor_piece():
    # A flat strip across the track; EndingFloor paints its renderer and numbers its label.
    return {"root": shape("EndFloorPiece", "Cube", "EndFloor", scale=[10, 0.04, 0.9], children=[
        obj("Label", position=[0, 1, 0], components=[comp("WorldText", text="x", fontSize=0.3)])])}


def crate(name, material_scale):
    return {"root": shape(name, "Cube", "Crate", scale=material_scale)}


PREFABS = {
    "EndArea": end_area(),
    "WallLine": {"root": obj("WallLine", components=[comp("WallLineGenerator")])},
    "Wall": wall_end(),
    "CannonBall": cannon_ball(),
    "Boulder": boulder(),
    "EndFloorPiece": end_floor_piece(),
    "CrateSmall": crate("CrateSmall", [0.8, 0.8, 0.8]),
    "CrateTall": crate("CrateTall", [0.8, 1.6, 0.8]),
}

# The templates the game looks up by name (ResourcesManager).
TEMPLATE_NAMES = ["EndArea", "WallLine", "Wall", "CannonBall"]


# ---- the finish

def finish_trigger(m):
    """The "FinishLine" trigger under the winLine, with its landing point 4 m past the line."""
    hw = m["halfWidth"]
    return obj("FinishTrigger", tag="FinishLine", components=[
        comp("BoxCollider", isTrigger=True, size=[hw * 2, 3, 1], center=[0, 1.5, 0]),
        comp("FinishPositionSettings", _dispersionRadius=1.5)], children=[obj("Landing", position=[0, 0, 4])])


def end_line(m):
    hw, length = m["halfWidth"], m["length"]
    end = length - 5
    generator = obj("EndLine", position=[END_LINE_X, 3.5, end + 3], components=[
        comp("EndLineGenerator", nbWalls=END_TILES, gradient=END_GRADIENT)])
    floor = obj("EndingFloor", position=[0, 0.02, length - 8], components=[
        comp("EndingFloor", _offset=[0, 0, 1], floorNb=3, floorPrefab="Prefabs/EndFloorPiece",
             colorGradient=END_GRADIENT)])
    # EndingFloor lays pieces of the template's 1 m cube: a thin strip across the track each.
    car_path = f"{m['name']}/EndLineCar"
    car = obj("EndLineCar", position=[hw - 1.5, 0, length - 6], rotation=[0, -30, 0], components=[
        comp("EndLineCar", feedback=[f"{car_path}/Feedback"])], children=[
        shape("Body", "Cube", "Car", position=[0, 0.55, 0], scale=[1.3, 0.7, 2.4]),
        shape("Feedback", "Sphere", "Arrow", position=[0, 1.6, 0], scale=[0.4, 0.4, 0.4])])
    return [generator, floor, car]


# ---- obstacles and pads

def bump_pad(name, x, z, force=3, ai_direction=False):
    return shape(name, "Cube", "BumpPad", position=[x, 0.05, z], scale=[1.6, 0.1, 1.6], components=[
        comp("BoxCollider", isTrigger=True, size=[1, 10, 1], center=[0, 5, 0]),
        comp("BumpPad", _bumpForce=force, _forceAIDirection=ai_direction)])


def speed_pad(name, x, z):
    return shape(name, "Cube", "SpeedPad", position=[x, 0.04, z], scale=[2, 0.08, 3], components=[
        comp("BoxCollider", isTrigger=True, size=[1, 20, 1], center=[0, 10, 0]),
        comp("SpeedBoostPad", _speedBuffValue=2, _speedBuffDuration=2, _slowDuration=1)])


def bounce_pole(name, x, z):
    return shape(name, "Cylinder", "Pole", position=[x, 1.25, z], scale=[0.5, 1.25, 0.5], components=[
        comp("CapsuleCollider", radius=0.5, height=2), comp("BouncePole")])


def piston(map_name, name, x, z, timing=3, speed=0.4):
    path = f"{map_name}/Obstacles/{name}"
    return obj(name, position=[x, 0, z], components=[
        comp("Piston", timing=timing, speed=speed, cylinders=f"{path}/Cylinders", pusher=f"{path}/Pusher")],
        children=[
            shape("Cylinders", "Cylinder", "Piston", position=[0, 0.6, 0.5], rotation=[90, 0, 0],
                  scale=[0.4, 0.1, 0.4]),
            shape("Pusher", "Cube", "Piston", position=[0, 0.6, 0], scale=[0.9, 1.2, 0.4], tag="Obstacle",
                  components=[kinematic(), comp("BoxCollider")])])


def roll(map_name, name, x, z, timing=1, speed=2):
    path = f"{map_name}/Obstacles/{name}"
    return obj(name, position=[x, 0, z], components=[
        comp("Roll", timing=timing, speed=speed, roll=f"{path}/Body", cylinder=f"{path}/Body/Cylinder")],
        children=[obj("Body", position=[0, 0.5, 0], tag="Obstacle", components=[
            kinematic(), comp("CapsuleCollider", radius=0.45, height=0.9)], children=[
            shape("Cylinder", "Cylinder", "Roll", rotation=[0, 0, 90], scale=[0.9, 0.45, 0.9])])])


def sliding_door(map_name, name, side, hw, z):
    path = f"{map_name}/Obstacles/{name}"
    # The panel stands beside the line and slides into the wall; its obstacle blocks the lane.
    x = side * (hw - 0.75)
    return obj(name, position=[x, 0, z], components=[
        comp("SlidingDoor", _slidingObject=f"{path}/Panel", _slideOffset=[side * 1.2, 0, 0],
             _slideEasing=[[0, 0, 0, 0], [1, 1, 0, 0]], _navObstacle=f"{path}/Panel",
             _slidingDuration=0.6, _waitOpenedDuration=1.5, _waitClosedDuration=1.5, _startDelay=0.5)],
        children=[shape("Panel", "Cube", "Door", position=[0, 1, 0], scale=[1.4, 2, 0.3], tag="Obstacle",
                        components=[kinematic(), comp("BoxCollider"),
                                    comp("NavMeshObstacle", shape="Box", size=[1, 1, 1], carving=True)])])


def boulder_gutter(map_name, hw, length):
    """Outside the right wall: a tilted gutter down which boulders and a log roll into a pit."""
    x = hw + 1.5
    top, bottom = length - 20, 12
    mid = (top + bottom) / 2
    run = top - bottom
    return obj("BoulderGutter", position=[x, 0, 0], children=[
        shape("Gutter", "Cube", "Gutter", position=[0, run * 0.05 - 0.2, mid], rotation=[-5.7, 0, 0],
              scale=[1, 0.4, run], components=[comp("BoxCollider")]),
        obj("Spawner", position=[0, run * 0.1 + 1.5, top - 2], components=[comp(
            "BoulderSpawner", _list=[
                {"_objectToSpawn": "Prefabs/Boulder", "_spawnWeight": 3, "_scaleMult": 0.7, "SpawnRotation": [0, 0, 0]},
                {"_objectToSpawn": "Prefabs/Boulder", "_spawnWeight": 1, "_scaleMult": 0.45,
                 "SpawnRotation": [0, 45, 0]}],
            _spawnRate=2.5, _spawnRateVariance=0.5, _spawnPositionOffsets=[0.1, 0, 0.5], _startDelay=1,
            _useWeight=True)]),
        shape("Log", "Cylinder", "Log", position=[0, run * 0.1 + 0.6, top - 6], rotation=[0, 0, 90],
              scale=[0.6, 0.45, 0.6], tag="Obstacle", components=[
                  comp("Rigidbody", mass=8), comp("CapsuleCollider", radius=0.5, height=2),
                  comp("RollingLog", _gravityMult=0.05), comp("RollingElement")],
              children=[obj("PushZone", components=[comp("BoxCollider", isTrigger=True, size=[1.4, 1.4, 1.4])])]),
        obj("Pit", position=[0, -3, bottom - 4], tag="ObstacleFall", components=[
            comp("BoxCollider", isTrigger=True, size=[6, 4, 6])]),
    ])


def cannon(map_name, hw, z):
    """On the track's left edge, aimed back down the track; its barrel swings through a LookAtConstraint."""
    path = f"{map_name}/Cannon"
    return obj("Cannon", position=[-(hw - 0.7), 0, z], components=[
        comp("CannonBehaviour", shootingForce=30, timeToBegin=3, minDistanceToReact=20,
             cannonSpot=f"{path}/Barrel/Breech", shootingSpot=f"{path}/Barrel/Muzzle",
             initialTarget=f"{path}/InitialTarget")], children=[
        shape("Base", "Cube", "Cannon", position=[0, 0.6, 0], scale=[1.1, 1.2, 1.4], components=[comp("BoxCollider")]),
        obj("Barrel", position=[0, 1.5, 0], components=[
            comp("LookAtConstraint", sources=[{"sourceTransform": f"{path}/InitialTarget", "weight": 1},
                                              {"sourceTransform": None, "weight": 0}])], children=[
            shape("Tube", "Cylinder", "Cannon", position=[0, 0, 0.7], rotation=[90, 0, 0], scale=[0.6, 0.9, 0.6]),
            obj("Breech", position=[0, 0, 0]),
            obj("Muzzle", position=[0, 0, 1.8])]),
        obj("InitialTarget", position=[hw - 0.7, 0.5, -12]),
    ])


def car(map_name, hw, z):
    """A parked car beside the start; DriveBehaviour boards it through its door triggers."""
    path = f"{map_name}/Car"
    wheels = []
    for i, (name, x, wz) in enumerate([("FrontRight", 0.7, 0.8), ("FrontLeft", -0.7, 0.8),
                                       ("BackRight", 0.7, -0.8), ("BackLeft", -0.7, -0.8)]):
        # The tyres spin only while the car is driven: their Rotating starts disabled.
        spin = {"type": "Rotating", "enabled": False, "fields": {"speed": 720, "axis": [0, 1, 0]}}
        wheels.append(obj(name, position=[x, 0.35, wz], children=[
            shape("Tyre", "Cylinder", "Wheel", rotation=[0, 0, 90], scale=[0.7, 0.12, 0.7], components=[spin])]))
    particles = {"rateOverTime": 20, "startLifetime": 0.6, "startSpeed": 1, "startSize": 0.3, "maxParticles": 40}
    return obj("Car", position=[hw - 1.3, 0, z], components=[
        comp("Car", wheels=[f"{path}/{n}" for n in ("FrontRight", "FrontLeft", "BackRight", "BackLeft")],
             smokeEffect=f"{path}/Smoke", boostEffect=f"{path}/Boost", explosionEffect=f"{path}/Explosion",
             playerSpot=f"{path}/Seat", doorDetections=[f"{path}/DoorLeft", f"{path}/DoorRight"],
             _rotationSpeed=120)], children=[
        shape("Body", "Cube", "Car", position=[0, 0.7, 0], scale=[1.2, 0.7, 2.2], components=[comp("BoxCollider")]),
        shape("Cabin", "Cube", "Car", position=[0, 1.25, -0.2], scale=[1.0, 0.45, 1.1]),
        obj("Seat", position=[0, 1.0, -0.2]),
        obj("DoorLeft", position=[-0.9, 0.8, 0], components=[
            comp("BoxCollider", isTrigger=True, size=[0.6, 1.2, 1.6])]),
        obj("DoorRight", position=[0.9, 0.8, 0], components=[
            comp("BoxCollider", isTrigger=True, size=[0.6, 1.2, 1.6])]),
        obj("Smoke", position=[0, 1.2, 0.8], components=[comp("ParticleSystem", playOnAwake=False,
                                                               startColor=[0.3, 0.3, 0.3, 0.8], **particles)]),
        obj("Boost", position=[0, 0.4, -1.2], components=[comp("ParticleSystem", playOnAwake=False,
                                                                startColor=[1, 0.6, 0.1, 0.9], **particles)]),
        obj("Explosion", position=[0, 1, 0], components=[comp("ParticleSystem", playOnAwake=False,
                                                               startColor=[1, 0.3, 0.05, 1], **particles)]),
    ] + wheels)


# ---- props

def props(m):
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    path = f"{name}/Props"
    sign = obj("Sign", position=[-(hw + 0.5), 2, 20], components=[comp("Balancing", angle=1000, axis=[0, 0, 1])],
               children=[shape("Board", "Cube", "Sign", position=[0, 1, 0], scale=[0.2, 1, 1.6]),
                         obj("Upright", position=[0, 2.2, 0], components=[comp("RotationCanceler")])])
    mover = shape("MovingCrate", "Cube", "Crate", position=[hw + 1.5, 2.5, 30], scale=[1, 1, 1],
                  components=[comp("Translating", time=2, curve=[[0, 0], [1, 1]], firstPos=[hw + 1.5, 2.5, 28],
                                   secondPos=[hw + 1.5, 2.5, 34])])
    water = shape("Water", "Plane", "Water", position=[-(hw + 6), 0.02, 35], scale=[0.6, 1, 1.5],
                  components=[comp("BoxCollider", isTrigger=True, size=[10, 2, 10]),
                              comp("WaterBehaviour", waterEffect="Prefabs/PuffEffect", materialIndex=0,
                                   scrollSpeed=[0.1, 0.05])])
    stream = shape("Stream", "Plane", "Water", position=[hw + 6, 0.02, 50], scale=[0.4, 1, 2],
                   components=[comp("MaterialStream", materialIndex=0, scrollSpeed=[0, 0.3])])
    # Decoration on the left wall's top, clear of the line and of the buildings.
    crates = [shape(f"Crate{i + 1}", "Cube", "Crate", position=[-(hw + 0.5), 2.4, 44 + 2 * i], scale=[0.8, 0.8, 0.8],
                    components=[comp("RandomColor", materialIndex=0, gradient=END_GRADIENT)]) for i in range(2)]
    copy = shape("CopyCrate", "Cube", "Crate", position=[-(hw + 0.5), 2.4, 48], scale=[0.8, 0.8, 0.8],
                 components=[comp("CopyColor", indexMaterial=0, toCopy=f"{path}/Crate1")])
    variant = obj("CrateVariant", position=[-(hw + 0.5), 2.4, 52], components=[
        comp("GenerateElement", enemies=["Prefabs/CrateSmall", "Prefabs/CrateTall"])])
    number = obj("Number", position=[hw + 1.2, 3, 60], components=[
        comp("RandomNumber", max=9, text=f"{path}/Number")] + [comp("WorldText", fontSize=0.6, text="1")])
    hide = obj("HideWalls", components=[comp("HideWall", init=True, distance=8,
                                             wallsToInit=[f"{path}/HideWalls/Screen"])], children=[
        shape("Screen", "Cube", "Sign", position=[-(hw - 0.15), 1.5, 64], scale=[0.2, 3, 4])])
    # The rounded cube of tools/rounded_cube.py (10 units a side, three sub-meshes), on the right wall.
    rounded = obj("RoundedCube", position=[hw + 0.9, 2, 24], scale=[0.08, 0.08, 0.08], components=[
        comp("MeshFilter", mesh="Meshes/RoundedCube"),
        comp("MeshRenderer", materials=["Materials/Crate", "Materials/Sign", "Materials/Roll"])])
    return obj("Props", children=[sign, mover, water, stream, rounded] + crates + [copy, variant, number, hide,
                                  obj("Fountain", position=[-(hw + 6), 0, 35], components=[comp("Fountain")]),
                                  obj("Shortcut", position=[0, 0, length / 2], components=[comp("Shortcut")])])


def direction_arrows(m):
    """Guide arrows along the line: each grows in as the player comes within 75 m."""
    return [shape(f"Arrow{i + 1}", "Cube", "Arrow", position=[0, 0.03, z], rotation=[0, 45, 0],
                  scale=[0.6, 0.04, 0.6], components=[comp("ArrowSettup")])
            for i, z in enumerate(range(14, int(m["length"]) - 14, 20))]


def obstacles(m, kind):
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    items = [
        bump_pad("BumpPad1", 0, 15),
        speed_pad("SpeedPad1", 0, 26),
        bounce_pole("BouncePole1", -(hw - 1), 33),
        bounce_pole("BouncePole2", hw - 1, 41),
        piston(name, "Piston1", -(hw - 0.9), 48),
        roll(name, "Roll1", hw - 0.9, 55),
        sliding_door(name, "SlidingDoor1", 1, hw, 62),
    ]
    if kind == "Parkour":
        items += [bump_pad("BumpPad2", 0, 44, force=4, ai_direction=True),
                  piston(name, "Piston2", hw - 0.9, 68, timing=2.5),
                  sliding_door(name, "SlidingDoor2", -1, hw, 72)]
    return obj("Obstacles", children=items)


def elements(m):
    """The level elements of map `m`, by the kind of map it is."""
    kind = "Squid" if m["type"] == "Squid" else ("Parkour" if m["type"] == "Parkour" else "Riot")
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    out = end_line(m) + [props(m)]
    if kind == "Squid":
        return out
    out.append(obstacles(m, kind))
    if kind == "Riot":
        out += [boulder_gutter(name, hw, length), cannon(name, hw, length * 0.55), car(name, hw, 14)]
    return out
