#!/usr/bin/env python3
"""Writes the two workshop buildings into <out>/Workshops/W1/ and <out>/Workshops/W2/: per building
the element pieces "W{b}_<Group>{1..3}" (door, floor, walls, ceiling, cabinets, ventilation), the
decoration "W{b}_Detale1" and the marker set "W{b}_Marker_poz" with the places of the two tool
stations.

    gen_content_workshops.py --out DIR

Every piece is a template placed at the workshop's origin: the lift stands at the origin, the door
is at +z. Reproducible: the same sources give the same bytes.
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.workshops import blocks  # noqa: E402
from content.output import write_if_changed  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="the generated Resources folder")
    args = ap.parse_args()
    for building in (1, 2):
        for tmpl in blocks.building(building):
            path = os.path.join(args.out, "Workshops", f"W{building}", tmpl["name"] + ".prefab.json")
            text = json.dumps(tmpl, indent=1, ensure_ascii=False) + "\n"
            write_if_changed(path, text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
