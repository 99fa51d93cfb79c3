#!/usr/bin/env python3
"""The feedback content: the combo sensor, the dodge feedback and the occlusion reveal sphere on the
player's character, the combo meter and the arrest feedback on the in-game menu, their floating-text
and effect templates, the reveal material and the feedback sounds.

tools/gen_maps.py puts these into the scene and the template table it writes.
"""

# Sensor radius around the player (world units).
COMBO_RADIUS = 2.2
# The reveal sphere's diameter: big enough to frame the whole runner.
REVEAL_DIAMETER = 2.6

SOUNDS = {
    "combo": {"clip": "Sounds/Effects/Combo", "volume": 0.8},
    "woosh": {"clip": "Sounds/Effects/Woosh", "volume": 0.8},
    "hit": {"clip": "Sounds/Effects/Hit", "volume": 1},
}

MATERIALS = {"Reveal": {"shader": "Reveal", "colors": {"_BaseColor": [1, 1, 1, 1]}}}


def character_children(obj, comp, c):
    """Children of the character at path `c`."""
    # Its own kinematic body: the sphere's contacts go to the sensor alone, never to the character's
    # hazard contacts (a baton metres away would arrest him through it).
    sensor = obj("ComboCollider", tag="ComboCollider", components=[
        comp("Rigidbody", isKinematic=True),
        comp("SphereCollider", radius=COMBO_RADIUS, isTrigger=True),
        comp("ComboCollider", character=c)])
    sphere = obj("RevealSphere", position=[0, 0.9, 0], scale=[REVEAL_DIAMETER] * 3, components=[
        comp("MeshFilter", primitive="Sphere"), comp("MeshRenderer", materials=["Materials/Reveal"]),
        comp("OcclusionRevealSphere", revealMaterial="Materials/Reveal")])
    return [sensor, sphere]


def character_components(comp, c):
    """Components of the character at path `c`."""
    return [comp("DodgeFeedback", _comboCollider=f"{c}/ComboCollider", _character=c,
                 floatingTextTemplate="Prefabs/DodgeText", soundconfig="Sounds/SoundConfig")]


def combo_meter(obj, comp, rect, base):
    """The combo meter widget under MenuGame (at path `base`)."""
    m = f"{base}/ComboMeter"
    return obj("ComboMeter", components=[
        rect((0.5, 0.78), size=(300, 120)),
        comp("ComboMeter", comboText=f"{m}/Text", background=f"{m}/Background", filler=f"{m}/Filler",
             soundConfig="Sounds/SoundConfig", simplerYPos=0)], children=[
        obj("Background", components=[rect(size=(260, 24)), comp("Image", color=[0, 0, 0, 0.5])]),
        obj("Filler", components=[rect(size=(260, 24)), comp("Image", color=[1, 0.85, 0.1, 1])]),
        obj("Text", scale=[0, 0, 0], components=[
            rect(size=(40, 20)), comp("Text", text="x1", fontSize=14, alignment="MiddleCenter",
                                      color=[1, 0.85, 0.1, 1], outlineWidth=0.15, outlineColor=[0, 0, 0, 1])])])


def arrest_feedback(comp, base):
    """The arrest feedback component of MenuGame (at path `base`)."""
    return comp("ArrestFeedback", killCounter=f"{base}/KillCounter", floatingTextTemplate="Prefabs/ArrestText",
                soundConfig="Sounds/SoundConfig")


def floating_text(obj, comp, name, component, label_field, color):
    label = obj("Label", components=[comp("WorldText", text="", fontSize=0.5, alignment="MiddleCenter",
                                          color=color, outlineWidth=0.2, outlineColor=[0, 0, 0, 1])])
    return {"root": obj(name, components=[comp(component, **{label_field: f"{name}/Label"})], children=[label])}


def burst(obj, comp, name, color, count):
    return {"root": obj(name, components=[comp(
        "ParticleSystem", loop=False, duration=0.4, rateOverTime=0, startLifetime=0.35, startSpeed=4,
        startSize=0.18, startColor=color, maxParticles=40, bursts=[{"time": 0, "count": count}])])}


def templates(obj, comp):
    """The feedback templates by their names in the template table (the floating texts are fields)."""
    return {
        "DodgeText": floating_text(obj, comp, "DodgeText", "DodgeFloatingText", "_label", [1, 1, 1, 1]),
        "ArrestText": floating_text(obj, comp, "ArrestText", "ArrestFloatingText", "label", [1, 1, 1, 1]),
        "Hit": burst(obj, comp, "Hit", [1, 0.95, 0.7, 1], 6),
        "BreakHelmet": burst(obj, comp, "BreakHelmet", [0.95, 0.8, 0.1, 1], 12),
    }


# Names the template table lists (the floating texts are referenced by field only).
TABLE_NAMES = ("Hit", "BreakHelmet")


def gantry(box, z, half_width):
    """A beam across the track above the runners' heads at `z`: from behind, the camera looks at the
    player through it for a few metres after he passed under it (the occlusion reveal's case)."""
    return box([0, 3.9, z], [half_width * 2 + 2, 3.2, 1.5], "Wall", name="Gantry")
