#!/usr/bin/env python3
"""Writes the ride's content into <out>/...: the drivable bikes "Prefabs/Ride/Bikes/<Model>",
traffic "Prefabs/Ride/Traffic/...", road pieces "Prefabs/Ride/Road/...", scenery
"Prefabs/Ride/Scenery/...", boats, the ride interface "Prefabs/Ride/RideCanvas", the parts of
each ride scene "Prefabs/Ride/<Scene>/...", the look presets "Ride/Configs/<Scene>_<n>.json",
and the materials, meshes, textures, animations and sounds under "Ride/" and "Sounds/Ride/".

    gen_content_ride.py --out DIR

Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_owned  # noqa: E402
from content.ride import audio, bikes, materials, road, scenery, scenes, textures, traffic, ui  # noqa: E402
from content.ride.common import Files  # noqa: E402

OWNED = ["Prefabs/Ride", "Ride", "Sounds/Ride"]


def build():
    files = Files()
    for path, fields in materials.table().items():
        files.json(path + ".mat.json", fields)
    for path, (png, border) in textures.pictures().items():
        files[path + ".png"] = png
        if border:
            files[path + ".sprite.json"] = (json.dumps({"border": list(border), "texture": path}, indent=2) + "\n").encode()
    cars = traffic.templates(files)
    bike_paths = bikes.templates(files)
    pieces = road.templates(files)
    sceneries = scenery.templates(files)
    ui.templates(files)
    audio.sounds(files)
    scenes.templates(files, cars, bike_paths, pieces, sceneries)
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    files = build()
    write_owned(a.out, files, OWNED)
    return 0


if __name__ == "__main__":
    sys.exit(main())
