#!/usr/bin/env python3
"""The bots' content: the crowd bot template "Civilian", the police bots placed in the maps, the bots'
animator controller and their materials.

tools/gen_maps.py writes civilian() into Prefabs/, puts police_group() into each map template and
calls write_content() for the controller and the materials.
"""

import project_settings
import animator_documents
from animator_documents import after, cond, parameters, state, to
from scene_documents import comp, obj, write_json


# Police look: dark blue uniform (its cap and baton materials come with the looks); the crowd's body
# colour comes from the palette.
MATERIALS = {"BotBody": [0.8, 0.8, 0.8, 1], "BotHead": [0.6, 0.6, 0.6, 1], "PoliceUniform": [0.08, 0.12, 0.45, 1]}

COP_LAYER = project_settings.layer("Cop")

# Police bots of each map: (x, z) in the always-on group, then in policeSup (dropped with the
# fewer-cops bonus on rioter maps) and policeMore (added with it on cop maps).
POLICE = {
    "RiotMap1": {"Police": [(-2, 24), (2, 28)], "policeSup": [(0, 40)]},
    "RiotMap2": {"Police": [(-3, 26), (3, 30)], "policeSup": [(0, 48)]},
    "CopMap1": {"policeMore": [(0, 20)]},
    "RiotMap3": {"Police": [(-2, 26), (2, 32)], "policeSup": [(0, 52)]},
    "ParkourMap1": {"Police": [(0, 30)]},
    "SquidMap1": {},
}

AGENT = {"radius": 0.35, "height": 1.8, "speed": 6, "acceleration": 20, "angularSpeed": 360, "stoppingDistance": 0.2}


def part(name, primitive, position, scale, material):
    return obj(name, position=position, scale=scale, components=[
        comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])])


def bot(name, path, police, position=None):
    """A bot object at `path` (its own path in the document): body, agent, brain, avatar."""
    model = [part("Body", "Capsule", [0, 0.75, 0], [0.7, 0.5, 0.7], "PoliceUniform" if police else "BotBody"),
             part("Head", "Sphere", [0, 1.5, 0], [0.5, 0.5, 0.5], "BotHead")]
    if police:
        model.append(part("Cap", "Cylinder", [0, 1.76, 0], [0.5, 0.08, 0.5], "PoliceCap"))
    avatar_components = [comp("Animator", controller="Animators/Bot")]
    if police:
        avatar_components.append(comp("Police"))
    children = [obj("checkFall"), obj("Avatar", components=avatar_components, children=[obj("Model", children=model)])]
    if police:
        # The weapon's hit zone: the contact paths arrest a runner it touches.
        children.append(obj("Baton", tag="Obstacle", position=[0.35, 1.0, 0.45], scale=[0.1, 0.7, 0.1], components=[
            comp("MeshFilter", primitive="Cube"), comp("MeshRenderer", materials=["Materials/Baton"]),
            comp("BoxCollider", isTrigger=True)]))
    meshes = [f"{path}/Avatar/Model/Body", f"{path}/Avatar/Model/Head"] if not police else []
    fields = {"type": "Cop" if police else "Civilian", "checkFall": f"{path}/checkFall",
              "avatarBase": f"{path}/Avatar", "soundConfig": "Sounds/SoundConfig", "meshes": meshes}
    return obj(name, position=position, tag="AI", layer=COP_LAYER if police else None, components=[
        comp("Rigidbody", mass=1, isKinematic=True, constraints="FreezeRotation"),
        comp("CapsuleCollider", center=[0, 0.9, 0], radius=0.35, height=1.8),
        comp("NavMeshAgent", **AGENT),
        comp("Bot", **fields),
        comp("IAPlayer", canChase=police, soundConfig="Sounds/SoundConfig"),
    ], children=children)


def civilian():
    """The crowd bot template "Civilian" the maps spawn at their AISpots."""
    return {"root": bot("Civilian", "Civilian", False)}


def police_groups(map_name, existing):
    """The map's police bots, filled into its groups (`existing` maps group names to objects)."""
    groups = dict(existing)
    for group, spots in POLICE.get(map_name, {}).items():
        g = groups.setdefault(group, obj(group))
        g["children"] = [bot(f"PoliceBot{i + 1}", f"{map_name}/{group}/PoliceBot{i + 1}", True, [x, 0, z])
                         for i, (x, z) in enumerate(spots)]
    return groups


def controller():
    bools = ["Moving", "Falling", "Sliding"]
    floats = ["IdleAnim", "RunAnim", "JumpAnim", "FearAnim", "SlideBlend", "AttackAnim"]
    triggers = ["Jump", "Win", "Fear", "Attack"]
    params = parameters(bools, floats, triggers)
    states = [
        state("Idle", 2.0, True, [to("Run", [cond("Moving")])]),
        state("Run", 0.7, True, [to("Sliding", [cond("Sliding")]), to("Idle", [cond("Moving", "ifNot")]),
                                 to("Falling", [cond("Falling")])]),
        state("Sliding", 0.8, True, [to("Run", [cond("Sliding", "ifNot")])]),
        state("Jump", 0.6, False, [to("Falling", [cond("Falling")]), after("Run", 0.15)]),
        state("Falling", 0.8, True, [to("Run", [cond("Falling", "ifNot"), cond("Moving")]),
                                     to("Idle", [cond("Falling", "ifNot"), cond("Moving", "ifNot")])]),
        state("Attack", 0.5, False, [after("Run", 0.1)]),
        state("Win", 1.5, True),
        state("Fear", 1.5, True),
    ]
    any_state = [to("Jump", [cond("Jump")], 0.1), to("Win", [cond("Win")], 0.2), to("Fear", [cond("Fear")], 0.2),
                 to("Attack", [cond("Attack")], 0.05)]
    return animator_documents.controller("Bot", params, "Idle", states, any_state)


def write_content():
    write_json("Animators/Bot.controller.json", controller())
    for name, color in MATERIALS.items():
        write_json(f"Materials/{name}.asset.json", {"shader": "Universal Render Pipeline/Lit",
                                                    "colors": {"_BaseColor": color}})
