#!/usr/bin/env python3
"""The game scene's camera rig and the camera's data asset.

The rig: a "Cam" root (its rotation sets the classic base offset) with the Cam component, the
virtual camera it drives ("CM vcam") and the output camera ("Main Camera", tagged "MainCamera")
with the camera brain and the post-processing layer. Outputs (under assets/):
  Camera/CameraSpeedFeedbackSettings.asset.json  the speed-feedback amounts and the lens bounds
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

SETTINGS_PATH = "Camera/CameraSpeedFeedbackSettings"

# The defaults, with the upper bound above the normal-speed lens so overspeed can still widen it.
SPEED_FEEDBACK_SETTINGS = {
    "MinimumFieldOfView": 1,
    "MaximumFieldOfView": 100,
    "NormalSpeedFieldOfView": 90,
    "MaximumFieldOfViewIncrease": 20,
    "MaximumOppositeDirectionFieldOfViewIncrease": 10,
    "OppositeDirectionRiseTime": 0.16,
    "OppositeDirectionFallTime": 0.3,
    "MaximumSpeedMultiplier": 12,
    "RiseTime": 0.12,
    "FallTime": 0.35,
    "MaximumFollowDistance": 0.9,
    "MaximumTransposerHorizontalDamping": 0.8,
    "VerticalTransposerDampingFactor": 0.3,
    "MaximumComposerHorizontalDamping": 0.35,
    "MaximumComposerVerticalDamping": 0.2,
    "NoiseStart": 0.6,
    "MaximumNoiseAmplitude": 0.4,
    "NoiseFrequency": 1.8,
}

WASTED_TEXT = "WASTED"


def wasted_text(obj, comp, rect):
    """The death look's label, hidden until the look shows it; a child of the menus' canvas."""
    return obj("WastedText", active=False, components=[
        rect(position=(0, 300), size=(1100, 260)),
        comp("Text", text=WASTED_TEXT, fontSize=200, alignment="MiddleCenter", color=[0.95, 0.1, 0.1, 1])])


def rig(obj, comp, position, rotation, fov, wasted_text_path):
    """The Cam root with its virtual camera and output camera; `fov` is the output camera's lens."""
    return obj("Cam", position=position, rotation=rotation, components=[
        comp("Cam", _virtualCamera="Cam/CM vcam", _speedFeedbackSettings=SETTINGS_PATH,
             kxCamera="Cam/Main Camera", wastedText=wasted_text_path,
             _perfectDodgeFovKickAmount=3.5, _perfectDodgeFovRiseTime=0.15, _perfectDodgeFovFallTime=1.5,
             _copFollowHeightOffset=8, _copLeashLength=10, _copCatchTime=0.2, _copHasDeadZone=True,
             _copDeadZoneAngle=10)], children=[
        obj("CM vcam", components=[
            comp("VirtualCamera", priority=10), comp("Transposer"), comp("Composer"), comp("PerlinNoise", seed=7)]),
        obj("Main Camera", tag="MainCamera", position=[0, 0, 0], components=[
            comp("Camera", fieldOfView=fov), comp("CameraBrain"), comp("PostProcessLayer")]),
        obj("PostProcessVolume", components=[comp("PostProcessVolume", isGlobal=True)])])


def write_content():
    path = os.path.join(ROOT, SETTINGS_PATH + ".asset.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(SPEED_FEEDBACK_SETTINGS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write_content()
    print("wrote the camera's speed-feedback settings")
