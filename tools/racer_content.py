#!/usr/bin/env python3
"""The racers' content: the racer template (body, colliders, rigid body, navigation agent, probe
markers, an avatar of primitives with its accessories, custom hats and protection helmet), its
animator controller, its materials and the racers' spawn grid.

tools/gen_maps.py puts racer_template() and racer_spots() into what it writes and
calls write_content(); run this file to rewrite only the controller and the materials.
"""

import animator_documents
from animator_documents import after, cond, parameters, state, to
from scene_documents import comp, obj, write_json


# The body material is repainted per racer (palette colour); the others are grey 0.6 at run time.
MATERIALS = {"RacerBody": [1, 1, 1, 1], "RacerGrey": [0.6, 0.6, 0.6, 1], "RacerItem": [0.2, 0.2, 0.22, 1],
             "RacerHat": [0.55, 0.35, 0.15, 1], "RacerHelmet": [0.95, 0.8, 0.1, 1]}

# Layout of the avatar as engine::AvatarBuilder lays it out: "Model" holding "Body" and "Head".
BODY_CENTER = 0.75
HEAD_CENTER = 1.5


def part(name, primitive, position, scale, material, active=None):
    return obj(name, position=position, scale=scale, active=active, components=[
        comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])])


def racer_template():
    """The "Racer" template the maps instance at their racer spawn points."""
    r = "Racer"
    a = f"{r}/Avatar"
    m = f"{a}/Model"
    model = obj("Model", components=[comp("AvatarPoser")], children=[
        part("Body", "Capsule", [0, BODY_CENTER, 0], [0.7, 0.5, 0.7], "RacerBody"),
        part("Head", "Sphere", [0, HEAD_CENTER, 0], [0.5, 0.5, 0.5], "RacerGrey"),
        obj("Items", children=[
            part("Beanie", "Sphere", [0, 1.68, 0], [0.42, 0.2, 0.42], "RacerItem", active=False),
            part("Bracelet", "Cylinder", [0.38, 0.7, 0], [0.1, 0.04, 0.1], "RacerItem", active=False),
            part("Bandana", "Cylinder", [0, 1.3, 0], [0.4, 0.04, 0.4], "RacerItem", active=False)]),
        obj("CustomHats", children=[
            part("Cowboy", "Cylinder", [0, 1.8, 0], [0.34, 0.05, 0.34], "RacerHat", active=False),
            part("Unicorn", "Capsule", [0, 1.85, 0.1], [0.06, 0.14, 0.06], "RacerHelmet", active=False)]),
        part("Helmet", "Sphere", [0, 1.6, 0], [0.54, 0.38, 0.54], "RacerHelmet", active=False),
    ])
    looks = comp("AICharacter", meshes=[f"{m}/Body", f"{m}/Head"], _enableExistingHats=True,
                 items=[{"item": f"{m}/Items/Beanie", "chance": 1, "isHeadwear": True},
                        {"item": f"{m}/Items/Bracelet", "chance": 2, "isHeadwear": False},
                        {"item": f"{m}/Items/Bandana", "chance": 2, "isHeadwear": False}],
                 _customHatContainer=f"{m}/CustomHats", _tournamentProtectionHelmet=f"{m}/Helmet",
                 _controlAvatar=a)
    avatar = obj("Avatar", components=[comp("Animator", controller="Animators/Racer"), looks], children=[model])
    controller = comp(
        "AIController", _speed=6, _jumpRaycastPos=f"{r}/JumpRaycastPos", _jumpRaycastLength=1.2,
        _fallRaycastPos=f"{r}/FallRaycastPos", _fallRaycastLength=0.2, _wallRayCastPos=f"{r}/WallRayCastPos",
        _checkGroundDelay=0.2, _jumpForce=5, _extraRotation=10, _maxFallSpeed=20, _climbSpeed=3,
        _climbStopHeight=0.4, _climbMaxHeight=6, _climbObjectLimit=4, _climbMaxGapSize=0.5,
        _climbMinCeilingHeight=2,
        _animHandler={"path": r, "component": "AIAnimationHandler"},
        _capsuleCollider={"path": r, "component": "CapsuleCollider"},
        _capsuleTrigger={"path": f"{r}/Trigger", "component": "CapsuleCollider"},
        _rigBody={"path": r, "component": "Rigidbody"},
        _agent={"path": r, "component": "NavMeshAgent"},
        _ragdoll={"path": r, "component": "RagdollBehaviour"},
        _unit={"path": r, "component": "Unit"},
        soundConfig="Sounds/SoundConfig")
    return {"root": obj(r, tag="AI", components=[
        comp("Rigidbody", mass=1, isKinematic=True, constraints="FreezeRotation"),
        comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.35, height=1.8),
        # Paths are planned each step: the agent brakes only inside its stopping distance.
        comp("NavMeshAgent", speed=6, angularSpeed=360, acceleration=60, stoppingDistance=1, autoBraking=False,
             radius=0.4, height=1.8),
        comp("Unit", type="Civilian"),
        comp("AIAnimationHandler", _animator={"path": a, "component": "Animator"}),
        controller,
    ], children=[
        # The trigger belongs to the racer's body: a kinematic racer meets static triggers and
        # solid obstacles through it.
        obj("Trigger", tag="AI", components=[
            comp("CapsuleCollider", isTrigger=True, center=[0, 0.9, 0], radius=0.42, height=1.8)]),
        obj("JumpRaycastPos", position=[0, 0.6, 0.6]),
        obj("FallRaycastPos", position=[0, 0, 0]),
        obj("WallRayCastPos", position=[0, 0.8, 0.2]),
        avatar,
    ])}


def controller():
    bools = ["Moving", "Falling", "Sliding", "Climbing"]
    floats = ["IdleAnim", "RunAnim", "JumpAnim", "SlideBlend"]
    triggers = ["Jump", "Win"]
    params = parameters(bools, floats, triggers)
    states = [
        state("Idles", 2.0, True, [to("Run", [cond("Moving")]), to("Falling", [cond("Falling")])]),
        state("Run", 0.7, True, [to("Sliding", [cond("Sliding")]), to("Idles", [cond("Moving", "ifNot")]),
                                 to("Falling", [cond("Falling")])]),
        state("Sliding", 0.8, True, [to("Run", [cond("Sliding", "ifNot")])]),
        state("Jumps", 0.6, False, [to("Falling", [cond("Falling")]), after("Run", 0.15)]),
        state("Falling", 0.8, True, [to("Run", [cond("Falling", "ifNot"), cond("Moving")]),
                                     to("Idles", [cond("Falling", "ifNot"), cond("Moving", "ifNot")])]),
        state("Climbing", 0.8, True, [to("ClimbingUpWall", [cond("Climbing", "ifNot")])]),
        state("ClimbingUpWall", 0.6, False, [after("Run")]),
        state("Win", 1.5, True),
    ]
    any_state = [to("Jumps", [cond("Jump")], 0.1), to("Win", [cond("Win")], 0.2),
                 to("Climbing", [cond("Climbing")], 0.1)]
    return animator_documents.controller("Racer", params, "Idles", states, any_state)


def racer_spots(count, half_width, first_z):
    """`count` spawn points in rows 1.5 m apart from `first_z`, alternate rows shifted half a step."""
    step = 2.0
    per_row = max(1, int((2 * half_width - 2) // step))
    spots = []
    row = 0
    while len(spots) < count:
        shift = step / 2 if row % 2 else 0
        width = (per_row - 1) * step
        for i in range(per_row):
            if len(spots) == count:
                break
            x = -width / 2 + i * step + shift
            if abs(x) <= half_width - 1.5:
                spots.append((round(x, 2), first_z + row * 1.5))
        row += 1
    return spots


def write_content():
    write_json("Animators/Racer.controller.json", controller())
    for name, color in MATERIALS.items():
        write_json(f"Materials/{name}.asset.json", {"shader": "Universal Render Pipeline/Lit",
                                                    "colors": {"_BaseColor": color}})


if __name__ == "__main__":
    write_content()
    print("wrote the racer's controller and materials")
