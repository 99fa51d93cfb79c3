#!/usr/bin/env python3
"""The player's dash trail, body sounds and step effects, the police bot template with its looks,
alert marker and outlines, the marker and its pulse material, and the metal floors, for
tools/gen_maps.py and tools/player_content.py.
"""
import project_settings
import sound_content
from scene_documents import comp, obj

METAL_LAYER = project_settings.layer("Metal")
GROUND_LAYER = project_settings.layer("Ground")

# Ghosts live as long as their particle system's one cycle.
GHOST_SECONDS = 0.5
# The outline drawn around rioter-map police bots.
OUTLINE_COLOR = [1.0, 0.85, 0.1, 1]
OUTLINE_WIDTH = 6

MATERIALS = {
    # Flat colours: the ghost takes its tint from the particle, the marker's "_Color" is pulsed.
    "Ghost": {"shader": "Unlit/Color", "renderMode": "Transparent", "colors": {"_Color": [1, 1, 1, 1]}},
    "AlertPulse": {"shader": "Unlit/Color", "renderMode": "Transparent", "colors": {"_Color": [1, 0, 0, 0.9]}},
    "Metal": {"shader": "Universal Render Pipeline/Lit", "colors": {"_BaseColor": [0.62, 0.66, 0.72, 1]}},
    "PoliceCap": {"shader": "Universal Render Pipeline/Lit", "colors": {"_BaseColor": [0.05, 0.08, 0.3, 1]}},
    "Baton": {"shader": "Universal Render Pipeline/Lit", "colors": {"_BaseColor": [0.08, 0.08, 0.08, 1]}},
}


def part(name, primitive, position, scale, material, active=None, extra=None):
    return obj(name, position=position, scale=scale, active=active, components=[
        comp("MeshFilter", primitive=primitive), comp("MeshRenderer", materials=["Materials/" + material])]
        + (extra or []))


def dash_effect(c):
    """The small dedicated object the trail clones: one tinted mesh particle per ghost."""
    return obj("DashEffect", components=[
        comp("ParticleSystem", loop=False, playOnAwake=False, duration=GHOST_SECONDS, startLifetime=GHOST_SECONDS,
             startSpeed=0, startSize=1, shapeRadius=0, shapeAngle=0, rateOverTime=0, maxParticles=1,
             bursts=[{"time": 0, "count": 1}]),
        comp("ParticleSystemRenderer", materials=["Materials/Ghost"]),
        comp("DashEffect", skin=f"{c}/Avatar/Model")])


def step_particles():
    def puff(name, x):
        return obj(name, position=[x, 0.05, 0], components=[comp(
            "ParticleSystem", loop=False, playOnAwake=False, duration=0.3, rateOverTime=0, startLifetime=0.3,
            startSpeed=0.6, startSize=0.08, startColor=[0.85, 0.8, 0.7, 0.7], maxParticles=6,
            bursts=[{"time": 0, "count": 4}])])
    return [puff("StepLeft", -0.12), puff("StepRight", 0.12)]


def character_components(c):
    """The player character's body sounds and step effects."""
    return [
        comp("MovementSound", playSounds=True, isPlayer=True, soundConfig="Sounds/SoundConfig", character=c,
             disposableAudioPrefab="Prefabs/DisposableAudio", metalLayerMask=1 << METAL_LAYER),
        comp("AnimationEffects", emit=True, stepParticle=[f"{c}/StepLeft", f"{c}/StepRight"]),
    ]


def events(state_name):
    """Animation events of the avatar's states (steps, climbing, start and stop of movement)."""
    def ev(time, function, value=None):
        e = {"time": time, "function": function}
        if value is not None:
            e["int"] = value
        return e
    table = {
        "Run": [ev(0.02, "OnMovementStart"), ev(0.3, "StepSoundEffect"), ev(0.3, "StepEffect", 0),
                ev(0.8, "StepSoundEffect"), ev(0.8, "StepEffect", 1)],
        "Idles": [ev(0.02, "OnMovementStop")],
        "Climbing": [ev(0.25, "ClimbSoundEffect"), ev(0.75, "ClimbSoundEffect")],
    }
    return table.get(state_name, [])


def marker_prefab():
    """The exclamation mark: a bar over a dot, drawn with the pulse material."""
    return {"root": obj("ExclamationMark", children=[
        part("Bar", "Cube", [0, 1.1, 0], [0.55, 1.7, 0.55], "AlertPulse"),
        part("Dot", "Sphere", [0, -0.2, 0], [0.6, 0.6, 0.6], "AlertPulse")])}


def police_prefab():
    """A police bot: body with its outline, random clothes, alert marker, body sounds."""
    clothes = ["Police/Body/Cap", "Police/Body/Baton"]
    return {"root": obj("Police", components=[
        comp("Bot", type="Cop"),
        comp("IAPlayer"),
        comp("NavMeshAgent", speed=8, acceleration=40, radius=0.4, height=2),
        comp("Police", active=True, clothes=clothes),
        comp("PoliceAlertIndicator", _markerPrefab="Prefabs/ExclamationMark", _pulseMaterial="Materials/AlertPulse"),
        comp("OutlineRoleVisibility"),
        comp("MovementSound", playSounds=True, isPlayer=False, soundConfig="Sounds/SoundConfig",
             disposableAudioPrefab="Prefabs/DisposableAudio", metalLayerMask=1 << METAL_LAYER),
    ], children=[
        obj("Body", position=[0, 1, 0], components=[
            comp("MeshFilter", primitive="Capsule"), comp("MeshRenderer", materials=["Materials/Police"]),
            comp("Outline", color=OUTLINE_COLOR, width=OUTLINE_WIDTH)], children=[
            part("Cap", "Cylinder", [0, 0.95, 0], [0.55, 0.08, 0.55], "PoliceCap"),
            part("Baton", "Cube", [0.45, 0, 0.2], [0.08, 0.7, 0.08], "Baton")])])}


def metal_floor(length):
    """A metal plate set into the track, its collider on the "Metal" layer just under the surface."""
    z = round(length * 0.3)
    return obj("MetalFloor", position=[0, 0, z], layer=METAL_LAYER, children=[
        obj("Plate", position=[0, 0.005, 0], scale=[0.4, 1, 0.4], components=[
            comp("MeshFilter", primitive="Plane"), comp("MeshRenderer", materials=["Materials/Metal"])])],
        components=[comp("BoxCollider", size=[4, 0.1, 4], center=[0, -0.05, 0])])


PREFABS = {
    "ExclamationMark": marker_prefab(),
    "Police": police_prefab(),
    "DisposableAudio": sound_content.disposable_audio(obj, comp),
}
