#!/usr/bin/env python3
"""The player's content: the character object of the "Game" scene, the floating joystick of the
in-game menu, the avatar's animator controller, the joystick sprites and the avatar's materials.

tools/gen_maps.py puts player() and joystick() into the scene it writes; run this file to rewrite
the controller, the sprites and the materials:  python3 tools/player_content.py
"""
import math
import os
import struct
import zlib

import looks_content
import project_settings
import ragdoll_content
import animator_documents
from animator_documents import after, cond, parameters, to
from scene_documents import comp, obj, write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# The character's default colour (Character::color); the body material is repainted with it.
PLAYER_RED = [0.7058824, 0, 0, 1]
MATERIALS = {"PlayerBody": PLAYER_RED, "Skin": [0.96, 0.8, 0.65, 1], "Helmet": [0.95, 0.8, 0.1, 1],
             "Rollers": [0.15, 0.15, 0.15, 1], "CopCap": [0.1, 0.15, 0.5, 1]}

# Stick base radius in canvas units (the autopilot deflects the stick within it).
STICK_RADIUS = 100
HANDLE_RADIUS = 45


# The layer of the player's character ("Player" in the project's layer names).
PLAYER_LAYER = project_settings.layer("Player")


def part(name, primitive, position, scale, material, active=None):
    return obj(name, position=position, scale=scale, active=active, components=[
        comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])])


def player(start_z):
    """The Player root with its Character: body, colliders, feet point, avatar and outfit slots."""
    c = "Player/Character"
    model = obj("Model", components=[comp("AvatarPoser")], children=[
        part("Body", "Capsule", [0, 0.75, 0], [0.7, 0.5, 0.7], "PlayerBody"),
        part("Head", "Sphere", [0, 1.5, 0], [0.5, 0.5, 0.5], "PlayerBody"),
        part("Helmet", "Sphere", [0, 1.62, 0], [0.56, 0.4, 0.56], "Helmet", active=False),
        part("CopSet", "Cylinder", [0, 1.76, 0], [0.45, 0.08, 0.45], "CopCap", active=False),
        part("BatSpikes", "Cube", [0.35, 0.9, 0.2], [0.08, 0.6, 0.08], "Rollers", active=False),
        obj("Rollers", active=False, children=[
            part("RollerL", "Cylinder", [-0.15, 0.06, 0], [0.12, 0.06, 0.4], "Rollers"),
            part("RollerR", "Cylinder", [0.15, 0.06, 0], [0.12, 0.06, 0.4], "Rollers")]),
        obj("CustomHats", children=[
            part("Cowboy", "Cylinder", [0, 1.8, 0], [0.5, 0.1, 0.5], "Rollers", active=False),
            part("Unicorn", "Capsule", [0, 1.9, 0.15], [0.08, 0.2, 0.08], "Helmet", active=False)]),
        ragdoll_content.rig(),
    ])
    avatar = obj("Avatar", components=[comp("Animator", controller="Animators/Player")], children=[model])
    character = obj("Character", tag="Player", layer=PLAYER_LAYER, components=[
        comp("Rigidbody", mass=1, isKinematic=True, constraints="FreezeRotation"),
        comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.35, height=1.8),
        comp("CharacterStat"),
        comp("FlyingBehaviour"),
        comp("ClimbBehaviour"),
        comp("DriveBehaviour"),
        comp("ObstacleCollision", soundConfig="Sounds/SoundConfig"),
        ragdoll_content.ragdoll_behaviour(f"{c}/Ragdoll", f"{c}/Avatar"),
        comp("Character", type="Civilian", checkFall=f"{c}/checkFall", wind=f"{c}/Wind",
             _dashEffect=f"{c}/DashEffect", meshes=[f"{c}/Avatar/Model/Body", f"{c}/Avatar/Model/Head"],
             helmetSet=f"{c}/Avatar/Model/Helmet", rollerSet=f"{c}/Avatar/Model/Rollers",
             copSet=f"{c}/Avatar/Model/CopSet", batSpikes=f"{c}/Avatar/Model/BatSpikes",
             CustomHatContainer=f"{c}/Avatar/Model/CustomHats"),
    ] + looks_content.character_components(c), children=[
        # The avatar is the first child: a boarded car rides under it, and a reset shows it again.
        avatar,
        obj("checkFall"),
        obj("Wind", position=[0, 1.2, 1.5], components=[
            comp("ParticleSystem", rateOverTime=0, startLifetime=0.4, startSpeed=-6, startSize=0.05,
                 startColor=[1, 1, 1, 0.5], maxParticles=30, shapeAngle=25)]),
        looks_content.dash_effect(c),
        ragdoll_content.ragdoll(f"{c}/Ragdoll", "PlayerBody", "PlayerBody", PLAYER_LAYER),
    ] + looks_content.step_particles())
    return obj("Player", position=[0, 0, start_z],
               components=[comp("Player", character=c, controlAvatar=f"{c}/Avatar")], children=[character])


def effect(name, color, count):
    """A one-shot puff the character spawns under "Trash" (jumps, landings, death, disguise)."""
    return {"root": obj(name, components=[comp(
        "ParticleSystem", loop=False, duration=0.5, rateOverTime=0, startLifetime=0.5, startSpeed=2,
        startSize=0.15, startColor=color, maxParticles=count, bursts=[{"time": 0, "count": count}])])}


# The effect templates the character spawns, by their names in the template table.
EFFECTS = {
    "Jump": effect("Jump", [1, 1, 1, 0.8], 8),
    "JumpImpact": effect("JumpImpact", [0.8, 0.75, 0.6, 0.8], 10),
    "Die": effect("Die", [1, 0.3, 0.1, 1], 24),
    "PuffEffect": effect("PuffEffect", [0.9, 0.9, 0.9, 0.9], 16),
}


def rect(anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(position), sizeDelta=list(size))


def joystick(parent_path):
    """A full-screen overlay canvas whose floating stick appears under the finger."""
    root = f"{parent_path}/JoystickCanvas/DynamicJoystick"
    stick = obj("DynamicJoystick", components=[
        rect((0, 0), (1, 1), (0, 0)),
        comp("Image", color=[1, 1, 1, 0]),
        comp("JoystickSetter"),
        comp("DynamicJoystick", background=f"{root}/Background", handle=f"{root}/Background/Handle"),
    ], children=[
        obj("Background", components=[
            rect((0.5, 0.5), (0.5, 0.5), (2 * STICK_RADIUS, 2 * STICK_RADIUS)),
            comp("Image", sprite="Sprites/Joystick/Base", raycastTarget=False)], children=[
            obj("Handle", components=[
                rect((0.5, 0.5), (0.5, 0.5), (2 * HANDLE_RADIUS, 2 * HANDLE_RADIUS)),
                comp("Image", sprite="Sprites/Joystick/Handle", raycastTarget=False)])]),
    ])
    return obj("JoystickCanvas", components=[rect((0, 0), (1, 1), (0, 0)), comp("Canvas", sortingOrder=5)],
               children=[stick])


def controller():
    bools = ["Moving", "Falling", "Sliding", "FinishJump", "Drive", "isPushing", "Flying", "IsCop", "Climbing"]
    floats = ["Dashing", "SlideBlend", "JumpAnim", "FearAnim", "IdleBlend"]
    triggers = ["Jump", "Win", "Lose"]
    params = parameters(bools, floats, triggers)

    def state(name, length, loop=True, transitions=None):
        return animator_documents.state(name, length, loop, transitions, looks_content.events(name))

    idle_lengths = [4.1833334, 3.2500002, 5.7500005, 2.4666667]
    states = [state("Idles", 2.0, True, [to("Run", [cond("Moving")])])]
    states += [state(f"IdleVariation{i}", d, False, [to("Run", [cond("Moving")]), after("Idles", 0.2)])
               for i, d in enumerate(idle_lengths)]
    states += [
        state("Run", 0.7, True, [to("Sliding", [cond("Sliding")]), to("Idles", [cond("Moving", "ifNot")]),
                                 to("Falling", [cond("Falling")])]),
        state("PrepareSliding", 0.2, False, [after("Sliding")]),
        state("Sliding", 0.8, True, [to("Run", [cond("Sliding", "ifNot")])]),
        state("Jumps", 0.6, False, [to("Falling", [cond("Falling")]), after("Run", 0.15)]),
        state("Falling", 0.8, True, [to("Flying", [cond("Flying")]),
                                     to("Run", [cond("Falling", "ifNot"), cond("Moving")]),
                                     to("Idles", [cond("Falling", "ifNot"), cond("Moving", "ifNot")])]),
        state("Flying", 1.0, True, [to("Falling", [cond("Flying", "ifNot")])]),
        state("Climbing", 0.8, True, [to("ClimbingUpWall", [cond("Climbing", "ifNot")])]),
        state("ClimbingUpWall", 0.6, False, [after("Run")]),
        state("Driving", 1.0, True, [to("Run", [cond("Drive", "ifNot")])]),
        state("DodgeLeft", 0.4, False, [after("Run")]),
        state("DodgeRight", 0.4, False, [after("Run")]),
        state("Win", 1.5, True),
        state("Fear", 1.5, True),
        state("FinishJump", 0.75, False),
    ]
    any_state = [to("Jumps", [cond("Jump")], 0.1), to("Win", [cond("Win")], 0.2), to("Fear", [cond("Lose")], 0.2),
                 to("Climbing", [cond("Climbing")], 0.1), to("Driving", [cond("Drive")], 0.2)]
    return animator_documents.controller("Player", params, "Idles", states, any_state)


def png(size, pixel):
    """An RGBA PNG of size x size whose pixel (x, y) colour is pixel(x, y)."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def disc(size, fill, ring=None, ring_width=0.0):
    def pixel(x, y):
        r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        if r > 1:
            return (0, 0, 0, 0)
        if ring and r > 1 - ring_width:
            return ring
        return fill
    return png(size, pixel)


def write_content():
    write_json("Animators/Player.controller.json", controller())
    for name, color in MATERIALS.items():
        write_json(f"Materials/{name}.asset.json", {"shader": "Universal Render Pipeline/Lit",
                                                    "colors": {"_BaseColor": color}})
    os.makedirs(os.path.join(ROOT, "Sprites", "Joystick"), exist_ok=True)
    with open(os.path.join(ROOT, "Sprites", "Joystick", "Base.png"), "wb") as f:
        f.write(disc(128, (40, 40, 48, 150), ring=(235, 235, 235, 230), ring_width=0.08))
    with open(os.path.join(ROOT, "Sprites", "Joystick", "Handle.png"), "wb") as f:
        f.write(disc(64, (250, 250, 250, 255), ring=(120, 120, 130, 255), ring_width=0.12))


if __name__ == "__main__":
    write_content()
    print("wrote the player's controller, materials and joystick sprites")
