#!/usr/bin/env python3
"""The ragdoll rig of the player and the bots, as engine::AvatarBuilder builds it in code: an empty
bone tree rooted at "mixamorig:Hips" that the avatar's pose moves, and a hidden ragdoll with the
same bones in the same child order, each with a rigid body (kinematic, no gravity), a disabled
collider and, below the hips, a CharacterJoint to its parent. The ragdoll's visible limbs are
children of its bones tagged "Finish", so the pose copy skips them.

Keep BONES in step with kBones in engine/render/AvatarBuilder.cpp.
"""
from scene_documents import comp, obj

HIPS = "mixamorig:Hips"

# The sound configuration's death and hit entries (ObstacleCollision).
DEATH_SOUNDS = {
    "electrified": {"clip": "Sounds/Effects/Electrified", "volume": 0.9, "pitchMin": 0.95, "pitchMax": 1.05},
    "hit": {"clip": "Sounds/Effects/Hit", "volume": 0.9, "pitchMin": 0.95, "pitchMax": 1.05},
    "policeDeath": {"clip": "Sounds/Effects/PoliceDeath", "volume": 0.8, "pitchMin": 0.9, "pitchMax": 1.1},
}

# name, parent index, local position, shape, part centre, size, mass, twist axis, twist, swing, skin
BONES = [
    (HIPS, -1, [0, 0.95, 0], "Box", [0, 0, 0], [0.42, 0.22, 0.26], 3, None, 0, 0, False),
    ("mixamorig:Spine", 0, [0, 0.15, 0], "Box", [0, 0.25, 0], [0.48, 0.45, 0.28], 3, [0, 1, 0], 20, 30, False),
    ("mixamorig:LeftUpLeg", 0, [-0.12, -0.08, 0], "Capsule", [0, -0.42, 0], [0.18, 0.84, 0.18], 1.5, [0, -1, 0],
     20, 60, False),
    ("mixamorig:RightUpLeg", 0, [0.12, -0.08, 0], "Capsule", [0, -0.42, 0], [0.18, 0.84, 0.18], 1.5, [0, -1, 0],
     20, 60, False),
    ("mixamorig:Head", 1, [0, 0.45, 0], "Sphere", [0, 0.12, 0], [0.45, 0.45, 0.45], 1, [0, 1, 0], 20, 30, True),
    ("mixamorig:LeftArm", 1, [-0.32, 0.42, 0], "Capsule", [0, -0.28, 0], [0.14, 0.56, 0.14], 1, [0, -1, 0], 30, 70,
     False),
    ("mixamorig:RightArm", 1, [0.32, 0.42, 0], "Capsule", [0, -0.28, 0], [0.14, 0.56, 0.14], 1, [0, -1, 0], 30, 70,
     False),
]


def _tree(make):
    """Builds the bone objects with make(index) and nests them by parent; returns the hips."""
    made = [make(i) for i in range(len(BONES))]
    for i, bone in enumerate(BONES):
        if bone[1] >= 0:
            made[bone[1]].setdefault("children", []).append(made[i])
    return made[0]


def _paths(root_path):
    paths = []
    for i, bone in enumerate(BONES):
        paths.append(f"{root_path}/{bone[0]}" if bone[1] < 0 else f"{paths[bone[1]]}/{bone[0]}")
    return paths


def rig():
    """The empty bone tree for an avatar's model."""
    return _tree(lambda i: obj(BONES[i][0], position=BONES[i][2]))


def ragdoll(path, body_material, skin_material, layer=None):
    """The hidden ragdoll object whose document path will be `path` ("Player/Character/Ragdoll")."""
    paths = _paths(path)

    def bone(i):
        name, parent, local, shape, centre, size, mass, axis, twist, swing, skin = BONES[i]
        if shape == "Box":
            collider = comp("BoxCollider", center=centre, size=size)
            primitive, scale = "Cube", size
        elif shape == "Sphere":
            collider = comp("SphereCollider", center=centre, radius=size[0] / 2)
            primitive, scale = "Sphere", size
        else:
            collider = comp("CapsuleCollider", center=centre, radius=size[0] / 2, height=size[1])
            # The primitive capsule is 2 units tall and 1 wide.
            primitive, scale = "Capsule", [size[0], size[1] / 2, size[2]]
        collider["enabled"] = False
        components = [collider, comp("Rigidbody", mass=mass, isKinematic=True, useGravity=False)]
        if parent >= 0:
            components.append(comp("CharacterJoint", connectedBody={"path": paths[parent], "component": "Rigidbody"},
                                   axis=axis, swingAxis=[0, 0, 1], lowTwistLimit={"limit": -twist},
                                   highTwistLimit={"limit": twist}, swing1Limit={"limit": swing},
                                   swing2Limit={"limit": swing}))
        limb = obj(name.split(":")[1] + "Part", position=centre, scale=scale, tag="Finish", layer=layer, components=[
            comp("MeshFilter", primitive=primitive),
            comp("MeshRenderer", materials=["Materials/" + (skin_material if skin else body_material)])])
        o = obj(name, position=local, tag="Ragdoll", layer=layer, components=components)
        o["children"] = [limb]
        return o

    hips = _tree(bone)
    # Bones first, the limb last, so the pose copy pairs bone with bone.
    _limbs_last(hips)
    return obj(path.rsplit("/", 1)[1], active=False, layer=layer, children=[hips])


def _limbs_last(o):
    children = o.get("children", [])
    o["children"] = [c for c in children if c.get("tag") != "Finish"] + [c for c in children if c.get("tag") == "Finish"]
    for c in o["children"]:
        _limbs_last(c)


def ragdoll_behaviour(ragdoll_path, body_path):
    return comp("RagdollBehaviour", ragdoll=ragdoll_path, toDeactivate=body_path)


def with_ragdoll(template, material, bot_components=(), body="Body"):
    """A bot template given a rig beside its body (the child `body`, hidden while the ragdoll
    shows), a ragdoll and the components that use them."""
    root = template["root"]
    name = root["name"]
    root.setdefault("children", []).append(obj("Rig", children=[rig()]))
    root["children"].append(ragdoll(f"{name}/Ragdoll", material, material))
    root.setdefault("components", []).extend(list(bot_components) + [ragdoll_behaviour(f"{name}/Ragdoll", f"{name}/{body}")])
    return template
