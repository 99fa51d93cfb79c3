"""The red-light map's mode: the light on the map root, the guards at the far end, the bullet templates.

The racers are spawned under NewAISpots, so RedGreenLight sits on the map root, which holds both
them and the guards.
"""
from scene_documents import comp, obj
from level_content import shape

MATERIALS = {
    "Guard": [0.85, 0.1, 0.45, 1],
    "GuardMask": [0.08, 0.08, 0.08, 1],
    "Bullet": [1, 0.85, 0.2, 1],
    "MuzzleFlash": [1, 0.75, 0.2, 1],
    "HitSpark": [1, 0.95, 0.6, 1],
}

# Guards across the far end of the track, as fractions of the half-width.
GUARD_SPOTS = [-0.7, 0.0, 0.7]


def map_components(m):
    """Components the map root gets on a red-light map."""
    if m["type"] != "Squid":
        return []
    return [comp("RedGreenLight", defaultTextLightColor=[0.2, 1, 0.3, 1], altTextLightColor=[1, 0.08, 0.08, 1])]


def guards(m):
    """The guard shooters, facing back down the track past the finish."""
    if m["type"] != "Squid":
        return []
    hw, length, name = m["halfWidth"], m["length"], m["name"]
    out = []
    for i, f in enumerate(GUARD_SPOTS):
        g = f"Guard{i + 1}"
        path = f"{name}/Guards/{g}"
        out.append(obj(g, position=[f * hw, 0, length - 3], rotation=[0, 180, 0], components=[
            comp("ShootingBehaviour", shootingTiming=1.5, offset=2, isAutoShoot=False,
                 shotSpot=f"{path}/Gun/ShotSpot", baseSpot=f"{path}/Gun/BaseSpot",
                 soundConfig="Sounds/SoundConfig")], children=[
            shape("Body", "Capsule", "Guard", position=[0, 1.1, 0], scale=[1.1, 1.1, 1.1],
                  components=[comp("CapsuleCollider")]),
            shape("Mask", "Sphere", "GuardMask", position=[0, 2.1, 0.35], scale=[0.6, 0.6, 0.3]),
            obj("Gun", position=[0.5, 1.4, 0.5], children=[
                shape("Barrel", "Cube", "GuardMask", position=[0, 0, 0.3], scale=[0.15, 0.15, 0.7]),
                obj("BaseSpot", position=[0, 0, 0]),
                obj("ShotSpot", position=[0, 0, 0.8])]),
        ]))
    return [obj("Guards", children=out)]


def _effect(name, material, scale):
    return {"root": shape(name, "Sphere", material, scale=[scale] * 3)}


PREFABS = {
    "Bullet": {"root": shape("Bullet", "Sphere", "Bullet", scale=[0.2, 0.2, 0.2], components=[
        comp("Rigidbody", useGravity=False, mass=0.05), comp("SphereCollider", radius=0.5),
        comp("Bullet", soundConfig="Sounds/SoundConfig")])},
    "ShootEffect": _effect("ShootEffect", "MuzzleFlash", 0.4),
    "HitEffect": _effect("HitEffect", "HitSpark", 0.3),
}

TEMPLATE_NAMES = ["Bullet", "ShootEffect", "HitEffect"]


def banner(path, rect, label):
    """The phase banner under the in-game menu's red-light widgets (`rect` and `label` build its parts)."""
    me = f"{path}/Banner"
    return obj("Banner", components=[
        rect(position=[0, -230], size=[900, 200]),
        comp("RedGreenLightUI", announcementGroup=f"{me}/Announcement", announcementText=f"{me}/Announcement/Label",
             announcementIcon=f"{me}/Announcement/Icon", runIcon=f"{me}/Run", lightText=f"{me}/LightText",
             stopSprite="Sprites/HUD/StopHand", runSprite="Sprites/HUD/RunFigure")], children=[
        obj("Announcement", components=[rect(size=[900, 200]), comp("CanvasGroup")], children=[
            # Wide enough that the red label, popped to 1.3, stays on one line beside the icon.
            label("Label", "", 96, rect(position=[80, 0], size=[780, 160])),
            obj("Icon", components=[rect(position=[-400, 0], size=[120, 120]),
                                    comp("Image", sprite="Sprites/HUD/StopHand", color=[1, 0.08, 0.08, 1],
                                         preserveAspect=True)])]),
        label("LightText", "GREEN LIGHT", 80, rect(position=[-330, 0], size=[120, 120])),
        obj("Run", components=[rect(position=[-330, 0], size=[100, 100]),
                               comp("Image", sprite="Sprites/HUD/RunFigure", color=[0.2, 1, 0.3, 1],
                                    preserveAspect=True)]),
    ])


# The race tracker: a bar at the left edge, the player's progress filling it from the bottom, the
# runners' markers on it (tools/gen_hud_sprites.py draws the sprites).
TRACKER = {"position": [90, -120], "size": [56, 1100], "bar": [0.06, 0.07, 0.12, 0.7],
           "fill": [0.25, 0.8, 1, 0.55]}


def tracker(path, rect):
    """The red-light race tracker of the in-game HUD (`rect` builds its rectangles)."""
    me = f"{path}/RaceTracker"
    bar = f"{me}/Bar"
    template = f"{bar}/MarkerTemplate"
    t = TRACKER
    return obj("RaceTracker", components=[
        rect((0, 0.5), position=t["position"], size=t["size"]), comp("CanvasGroup", alpha=0),
        comp("RedLightRaceTrackerUI", trackerGroup=me, progressImage=f"{bar}/Progress", markerContainer=bar,
             markerTemplate=template, refreshInterval=0.05, markerEdgePadding=28)], children=[
        obj("Bar", components=[rect((0, 0), (1, 1), size=[0, 0]), comp("Image", color=t["bar"], raycastTarget=False)],
            children=[
                obj("Progress", components=[
                    rect((0, 0), (1, 1), size=[0, 0]),
                    comp("Image", type="Filled", fillMethod="Vertical", fillOrigin=0, fillAmount=0, color=t["fill"],
                         raycastTarget=False)]),
                obj("MarkerTemplate", active=False, components=[
                    rect(size=[30, 30]), comp("Image", sprite="Sprites/HUD/RaceMarker", preserveAspect=True),
                    comp("RedLightRaceMarkerUI", markerImage=template, stateIcon=f"{template}/State",
                         deadSprite="Sprites/HUD/RaceDead", finishedSprite="Sprites/HUD/RaceFinished")], children=[
                    # Inside the disc, so that its rim shows the look's colour around the icon.
                    obj("State", components=[rect((0.2, 0.2), (0.8, 0.8), size=[0, 0]),
                                             comp("Image", preserveAspect=True)])]),
            ]),
    ])
