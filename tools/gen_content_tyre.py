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

from content.output import write_owned  # noqa: E402
from content.tyre import gauge, station  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    files = {}
    station.write(files)
    gauge.write(files)
    write_owned(a.out, files, ("Tyre", "Textures/Tyre"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
