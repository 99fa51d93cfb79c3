#!/usr/bin/env python3
"""Reads assets/ProjectSettings.asset.json for the content generators.

    from project_settings import layer, tags
    layer("Ground")   # -> 8, the index a document's "layer" takes
"""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ProjectSettings.asset.json")


def load(path=PATH):
    """The settings as a dict (the asset's members)."""
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def layer(name, path=PATH):
    """Index of the layer called `name`; KeyError when the project has no such layer."""
    layers = load(path).get("layers", [])
    if name and name in layers:
        return layers.index(name)
    raise KeyError(f"no layer named {name!r} in {os.path.normpath(path)}")


def tags(path=PATH):
    """The project's tag list."""
    return list(load(path).get("tags", []))


if __name__ == "__main__":
    settings = load()
    for index, name in enumerate(settings.get("layers", [])):
        if name:
            print(f"{index:2d} {name}")
