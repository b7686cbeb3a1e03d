#!/usr/bin/env python3
"""Kills the real game a few hundred times while it saves over and over, and checks that every
next start finds the money and its statistic from one save.

    tools/save_kill_loop.py [--kills 300] [--binary build/torvane]

Each run of the game reads the saves, dumps what it read, then earns 25,000 cash (the developer
key `z`) and saves (a pause) again and again until it is killed at a random moment. The next run's
dump must show as much cash above the start as the cash statistic counts."""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

START_CASH = 20000


def encode(plain, key=0x0123):
    """A save file's bytes: the key, then every character scrambled with it."""
    return (chr(key) + "".join(chr(ord(c) ^ key) for c in plain)).encode("utf-8")


def write_player(folder):
    main = ("|Main^Cash:%d:78^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
            "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
            "|Options^Music:0.35^Sound:0.6^Quality:1|X" % START_CASH)
    files = {
        "Main.dat": main,
        "Career.dat": "|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X",
        "Tasks.dat": "|Tasks^ML:0:0:0:1000|Data^Time:360|X",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode(text))


def figures(dump_file):
    with open(dump_file) as f:
        dump = json.load(f)
    cash = dump["player"]["mCash"]
    counted = next((s["mCount"] for name, s in dump["statistics"].items() if name.lower() == "cash"), None)
    if counted is None:
        raise SystemExit("no cash statistic in the dump: " + ", ".join(dump["statistics"]))
    return cash, counted


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "torvane"))
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="torvane-kills-")
    data = os.path.join(work, "data")
    os.mkdir(data)
    write_player(data)
    start_dump = os.path.join(work, "start.json")
    script = os.path.join(work, "loop.txt")
    with open(script, "w") as f:
        f.write("frames 300\ndump %s\n" % start_dump)
        f.write("key z\nframes 1\npause\nresume\n" * 100000)

    kills = starts = finished = bad = 0
    saves_seen = set()
    try:
        while kills < args.kills:
            if os.path.exists(start_dump):
                os.remove(start_dump)
            log = os.path.join(work, "run.log")
            game = subprocess.Popen([args.binary, "--headless", "--editor", "--dt", "0.02", "--seed", str(starts),
                                     "--data-dir", data, "--script", script, "--log", log],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            starts += 1
            # Wait for the dump of what this start read, then let it save for a while.
            deadline = time.time() + 60
            while not os.path.exists(start_dump) and game.poll() is None and time.time() < deadline:
                time.sleep(0.005)
            if not os.path.exists(start_dump):
                game.kill()
                game.wait()
                raise SystemExit("the game did not start (see %s)" % log)
            time.sleep(rng.uniform(0.0, 0.4))
            if game.poll() is None:
                game.send_signal(signal.SIGKILL)
                kills += 1
            game.wait()
            with open(log, errors="replace") as f:
                finished += f.read().count("The last save was interrupted")
            cash, counted = figures(start_dump)
            saves_seen.add(counted)
            if cash - START_CASH != counted:
                bad += 1
                print("start %d: cash %d but the statistic counts %d earned" % (starts, cash, counted))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d kills in %d starts; %d starts finished an interrupted save; %d distinct saves read; %d mixed"
          % (kills, starts, finished, len(saves_seen), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
