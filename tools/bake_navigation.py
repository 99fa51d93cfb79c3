#!/usr/bin/env python3
"""Bakes the navigation tiles of every map: assets/Navigation/Tiles.navtiles.

Each map of the "Game" scene's map list is played first for one headless frame, on a copy of the
assets without the baked tiles, so every tile is built fresh by the engine; the run adds the tiles it
built to the output (riot --bake-navigation). The game looks tiles up by everything they are built
from, so a stale file only costs building time: run this after changing maps or navigation building.

Needs a built game: python3 tools/bake_navigation.py [path/to/riot]  (default: build/release/app/riot,
then build/debug/app/riot).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OUTPUT = os.path.join(ASSETS, "Navigation", "Tiles.navtiles")


def find_riot():
    if len(sys.argv) > 1:
        return sys.argv[1]
    for preset in ("release", "debug"):
        path = os.path.join(ROOT, "build", preset, "app", "riot")
        if os.path.exists(path):
            return path
    sys.exit("bake_navigation: no riot executable; build the game first or pass its path")


def map_list(scene):
    for o in scene["objects"]:
        if o["name"] == "ResourcesManager":
            return o["components"][0]["fields"]["mapList"]
    sys.exit("bake_navigation: the Game scene has no ResourcesManager")


def main():
    riot = find_riot()
    with tempfile.TemporaryDirectory(prefix="bake-navigation-") as work:
        assets = os.path.join(work, "assets")
        shutil.copytree(ASSETS, assets, ignore=shutil.ignore_patterns("Tiles.navtiles"))
        scene_path = os.path.join(assets, "Scenes", "Game.json")
        with open(scene_path) as f:
            scene = json.load(f)
        maps = [entry["map"] for entry in map_list(scene)]
        output = os.path.join(work, "Tiles.navtiles")
        for name in maps:
            entries = map_list(scene)
            entries.sort(key=lambda e: e["map"] != name)  # stable: this map first
            with open(scene_path, "w") as f:
                json.dump(scene, f, indent=1)
            data = os.path.join(work, "data-" + name.replace("/", "-"))
            run = subprocess.run([riot, "--headless", "--frames", "1", "--data-dir", data, "--assets", assets,
                                  "--bake-navigation", output], capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("bake_navigation: riot failed on %s:\n%s%s" % (name, run.stdout, run.stderr))
            lines = [l for l in run.stdout.splitlines() if l.startswith("[riot] navigation tiles")]
            print("%s: %s" % (name, lines[-1] if lines else "no tiles reported"))
        os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
        shutil.copyfile(output, OUTPUT)
    print("wrote", os.path.relpath(OUTPUT, ROOT), os.path.getsize(OUTPUT), "bytes")


if __name__ == "__main__":
    main()
