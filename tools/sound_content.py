#!/usr/bin/env python3
"""The game's sound configuration ("Sounds/SoundConfig") and the one-shot audio template
("Prefabs/DisposableAudio") that bots' pooled sounds play on, for tools/gen_maps.py.

Every clip named here is written into assets/Sounds by tools/gen_sdk_sounds.py under the same
name, which is also the name the SDK's SoundManager plays it by.
"""


def clip(name, folder="Effects"):
    return f"Sounds/{folder}/{name}"


def entry(name, volume=1.0, pitch=(1.0, 1.0), distance=0.0, limit=0, folder="Effects"):
    e = {"clip": clip(name, folder), "volume": volume, "pitchMin": pitch[0], "pitchMax": pitch[1],
         "spatializedMaxDistance": distance}
    if limit:
        e["instanceLimited"] = True
        e["maxInstances"] = limit
    return e


STEP_PITCH = (0.9, 1.1)

# The 33 entries in their order, plus the bots' volume multiplier. Bots' footsteps and landings and
# the police calls and gunshots are capped, so that a crowd does not pile up sources.
SOUND_CONFIG = {
    "aiVolumeMultiplier": 0.5,
    "riotMusic": entry("RiotMusic", 0.5, folder="Musics"),
    "parkourMusic": entry("ParkourMusic", 0.5, folder="Musics"),
    "squidMusic": entry("SquidMusic", 0.5, folder="Musics"),
    "footsteps": [entry(f"Footstep_0{i}", 0.5, STEP_PITCH, 20, 4) for i in (1, 2, 3)],
    "footstepsMetal": [entry(f"FootstepMetal_0{i}", 0.6, STEP_PITCH, 20, 4) for i in (1, 2)],
    "climb": entry("Climb", 0.6, STEP_PITCH),
    "jumps": [entry(f"Jump_0{i}", 0.7, (0.95, 1.05), 0, 3) for i in (1, 2)],
    "landMetal": entry("LandMetal", 0.7, distance=20, limit=3),
    "land": entry("Land", 0.7, distance=20, limit=3),
    "protectionBreak": entry("ProtectionBreak", 0.9),
    "electrified": entry("Electrified", 0.9),
    "carDrive": entry("CarDrive", 0.5),
    "carCrash": entry("CarCrash", 0.9),
    "bump": entry("Bump", 0.8),
    "speedBoost": entry("SpeedBoost", 0.8),
    "gliderStart": entry("GliderStart", 0.7),
    "gliderContinuous": entry("GliderContinuous", 0.5),
    "windJump": entry("WindJump", 0.6),
    "rollers": entry("Rollers", 0.5),
    "hit": entry("Hit", 0.9),
    "combo": entry("Combo", 0.8),
    "woosh": entry("Woosh", 0.7),
    "sliding": entry("Sliding", 0.6),
    "crowdRiot": entry("CrowdRiot", 0.4),
    "goldenKeyPickup": entry("GoldenKeyPickup", 0.9),
    "gunshots": [entry(f"Gunshot_0{i}", 0.8, (0.95, 1.05), 40, 4) for i in (1, 2, 3)],
    "policeWhistle": entry("PoliceWhistle", 0.7, distance=30, limit=2),
    "policeShout": entry("PoliceShout", 0.7, distance=30, limit=2),
    "policeHey": entry("PoliceHey", 0.7, distance=30, limit=2),
    "policeDeath": entry("PoliceDeath", 0.8),
    "clickUI": entry("ClickUI", 1.0),
    "cancelUI": entry("CancelUI", 1.0),
    "winJingle": entry("WinJingle", 0.8),
}

# The clips the game plays by name beside the configuration: the SDK's jump fallback.
EXTRA_EFFECTS = ["Jumping"]


def disposable_audio(obj, comp):
    """A positional one-shot source: fully 3D, linear fall-off out to the entry's distance."""
    return {"root": obj("DisposableAudio", components=[
        comp("AudioSource", playOnAwake=False, spatialBlend=1, minDistance=1, maxDistance=25,
             rolloffMode="Linear"),
        comp("DisposableAudio", audioSource="DisposableAudio")])}


def clip_names():
    """Every effect clip the configuration names (without folder), in order."""
    names = []
    for value in SOUND_CONFIG.values():
        for e in (value if isinstance(value, list) else [value] if isinstance(value, dict) else []):
            if e["clip"].startswith("Sounds/Effects/"):
                names.append(e["clip"][len("Sounds/Effects/"):])
    return names + EXTRA_EFFECTS
