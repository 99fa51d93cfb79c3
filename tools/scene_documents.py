#!/usr/bin/env python3
"""Builders of the objects and components of scene and template documents, shared by the content
generators."""
import json
import os


def obj(name, position=None, scale=None, rotation=None, components=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_json(relative, document):
    """Writes `document` to assets/`relative`, one-space indented, as every generated asset is."""
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
