#!/usr/bin/env python3
"""Writes the tyre stations into <out>/...: the templates "Prefabs/Tools/Wulkanizacja1..3" (tyre
changer and balancer, camera pivots, a wheel per bike model for the top and the side view),
their meshes and materials under "Tyre/", and the pressure gauge pictures "Textures/Tyre/...".

    gen_content_tyre.py --out DIR

Reproducible: the same sources give the same bytes.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content.tyre import gauge, station  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    files = {}
    station.write(files)
    gauge.write(files)
    for rel, data in sorted(files.items()):
        write_if_changed(os.path.join(a.out, rel), data)
    # the folders are ours alone: drop what an earlier run wrote and this one did not
    for folder in ("Tyre", "Textures/Tyre"):
        for root, _, names in os.walk(os.path.join(a.out, folder)):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), a.out).replace(os.sep, "/")
                if rel not in files:
                    os.remove(os.path.join(root, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
