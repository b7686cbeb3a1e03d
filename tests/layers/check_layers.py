#!/usr/bin/env python3
"""Holds every #include of engine/, game/ and app/ to the layer rules.

  check_layers.py ROOT        check the tree at ROOT; exit 1 and list each include that breaks a rule
  check_layers.py --self-test check the checker on small made-up trees
"""
import os
import re
import sys
import tempfile

# Engine modules and their rank: a module includes only itself and modules of a lower rank.
ENGINE_RANK = {
    "math": 0, "core": 1, "platform": 2, "assets": 3,
    "render": 4, "physics": 4, "input": 4, "audio": 4, "anim": 4,
    "ui": 5, "runner": 6,
}

# Game folders. The frame includes everything; core includes only itself; the other subsystems
# include core, the shared ones, themselves and what is listed below.
GAME_FRAME = "frame"
GAME_LEAF = "core"
GAME_SHARED = {"core", "texts", "vehicles", "ui"}
GAME_SUBSYSTEMS = {"ui", "vehicles", "jobs", "workshop", "minigames", "career", "platform", "ride", "texts"}

# Where a subsystem calls across into another one: (including file, included folder).
CROSS_SUBSYSTEM = {
    ("game/career/PanelBuy.cpp", "minigames"),
    ("game/platform/BridgeHub.cpp", "career"),
    ("game/career/Achievement.cpp", "platform"),
    ("game/platform/AdsGift.cpp", "minigames"),
    ("game/career/Career.cpp", "jobs"),
    ("game/career/CareerDump.cpp", "minigames"),
    ("game/minigames/Tool.cpp", "career"),
    ("game/minigames/ToolItem.cpp", "career"),
    ("game/career/BuildingScene.cpp", "workshop"),
    ("game/career/BuildingScene.cpp", "minigames"),
    ("game/career/BuildingScene.cpp", "jobs"),
    ("game/career/BuildingItem.cpp", "workshop"),
    ("game/career/PanelTools.cpp", "minigames"),
    ("game/minigames/MiniGame.cpp", "workshop"),
    ("game/minigames/MiniGame.cpp", "jobs"),
    ("game/minigames/MiniGame.cpp", "career"),
    ("game/minigames/ToolScrew.cpp", "workshop"),
    ("game/minigames/ToolScrew.cpp", "jobs"),
    ("game/minigames/ToolScrew.cpp", "career"),
    ("game/minigames/Toolbox.cpp", "workshop"),
    ("game/minigames/Toolbox.cpp", "jobs"),
    ("game/minigames/Toolbox.cpp", "career"),
    ("game/minigames/Vulcanization.cpp", "workshop"),
    ("game/minigames/Vulcanization.cpp", "jobs"),
    ("game/minigames/Vulcanization.cpp", "career"),
    ("game/minigames/ComputerGame.cpp", "workshop"),
    ("game/minigames/ComputerGame.cpp", "jobs"),
    ("game/minigames/ComputerGame.cpp", "career"),
    ("game/minigames/FanBeltGame.cpp", "workshop"),
    ("game/minigames/FanBeltGame.cpp", "jobs"),
    ("game/minigames/FanBeltGame.cpp", "career"),
    ("game/minigames/AirConditioning.cpp", "workshop"),
    ("game/minigames/AirConditioning.cpp", "jobs"),
    ("game/minigames/AirConditioning.cpp", "career"),
    ("game/minigames/PanelVulcanizationAir.cpp", "workshop"),
    ("game/minigames/PanelVulcanizationAir.cpp", "jobs"),
    ("game/minigames/PanelVulcanizationAir.cpp", "career"),
    ("game/minigames/Tutorial.cpp", "workshop"),
    ("game/minigames/Tutorial.cpp", "jobs"),
    ("game/minigames/Tutorial.cpp", "career"),
    ("game/minigames/TutorialToolbox.cpp", "workshop"),
    ("game/minigames/TutorialToolbox.cpp", "jobs"),
    ("game/minigames/TutorialToolbox.cpp", "career"),
    ("game/minigames/TutorialVulcanization.cpp", "workshop"),
    ("game/minigames/TutorialVulcanization.cpp", "jobs"),
    ("game/minigames/TutorialVulcanization.cpp", "career"),
    ("game/minigames/TutorialRepair.cpp", "workshop"),
    ("game/minigames/TutorialRepair.cpp", "jobs"),
    ("game/minigames/TutorialRepair.cpp", "career"),
    ("game/minigames/TutorialComputer.cpp", "workshop"),
    ("game/minigames/TutorialComputer.cpp", "jobs"),
    ("game/minigames/TutorialComputer.cpp", "career"),
    ("game/minigames/TutorialAirConditioning.cpp", "workshop"),
    ("game/minigames/TutorialAirConditioning.cpp", "jobs"),
    ("game/minigames/TutorialAirConditioning.cpp", "career"),
    ("game/minigames/TutorialFanBelt.cpp", "workshop"),
    ("game/minigames/TutorialFanBelt.cpp", "jobs"),
    ("game/minigames/TutorialFanBelt.cpp", "career"),
    ("game/minigames/PanelTutorial.cpp", "workshop"),
    ("game/minigames/PanelTutorial.cpp", "jobs"),
    ("game/minigames/PanelTutorial.cpp", "career"),
    ("game/minigames/MiniGameDump.cpp", "workshop"),
    ("game/minigames/MiniGameDump.cpp", "jobs"),
    ("game/minigames/MiniGameDump.cpp", "career"),
    ("game/minigames/ToolItem.cpp", "workshop"),
    ("game/minigames/ToolItem.cpp", "jobs"),
    ("game/minigames/ToolItem.cpp", "career"),
    ("game/jobs/Order.cpp", "workshop"),
    ("game/jobs/OrderBoard.cpp", "workshop"),
    ("game/jobs/OrderFile.cpp", "workshop"),
    ("game/vehicles/CarBuilder.cpp", "workshop"),
    ("game/workshop/Unit.cpp", "jobs"),
    ("game/workshop/SingleCar.cpp", "jobs"),
    ("game/workshop/SingleCar.cpp", "minigames"),
    ("game/workshop/Workshop.cpp", "jobs"),
    ("game/workshop/Workshop.cpp", "minigames"),
    ("game/workshop/Workshop.cpp", "career"),
    ("game/workshop/WorkshopDump.cpp", "jobs"),
    ("game/workshop/UnitRepair.cpp", "jobs"),
    ("game/workshop/UnitRepair.cpp", "minigames"),
    ("game/workshop/Door.cpp", "minigames"),
    ("game/workshop/PanelDetached.cpp", "jobs"),
    ("game/workshop/PanelDetached.cpp", "minigames"),
    ("game/workshop/PanelReplace.cpp", "jobs"),
    ("game/workshop/PanelReplace.cpp", "minigames"),
    ("game/workshop/PanelMissingChoose.cpp", "jobs"),
    ("game/workshop/PanelAttachDetach.cpp", "jobs"),
    ("game/workshop/PanelRight.cpp", "jobs"),
    ("game/workshop/PanelRight.cpp", "minigames"),
    ("game/workshop/PanelRight.cpp", "platform"),
    ("game/workshop/PanelRightSingle.cpp", "jobs"),
    ("game/workshop/PanelService.cpp", "jobs"),
    ("game/workshop/PanelService.cpp", "minigames"),
    ("game/career/Career.cpp", "minigames"),
    ("game/career/Task.cpp", "jobs"),
    ("game/career/Task.cpp", "workshop"),
    ("game/career/Task.cpp", "minigames"),
    ("game/career/PanelTasks.cpp", "minigames"),
    ("game/career/PanelStatistics.cpp", "minigames"),
    ("game/career/StatisticsItem.cpp", "minigames"),
    ("game/career/PanelLevel.cpp", "minigames"),
    ("game/career/LevelItem.cpp", "minigames"),
    ("game/career/Career.h", "minigames"),
    ("game/jobs/OrderBoard.cpp", "minigames"),
    ("game/jobs/OrderGenerate.cpp", "career"),
    ("game/jobs/PanelOrders.cpp", "minigames"),
    ("game/jobs/PanelOrders.cpp", "workshop"),
    ("game/jobs/PanelEndOrder.cpp", "career"),
    ("game/jobs/PanelEndOrder.cpp", "minigames"),
    ("game/jobs/PanelEndOrder.cpp", "platform"),
    ("game/jobs/PanelEndOrder.cpp", "workshop"),
    ("game/jobs/PanelParking.cpp", "workshop"),
    ("game/ride/garage.cpp", "jobs"),
    ("game/ride/AddCar.cpp", "jobs"),
    ("game/ride/CarControls.cpp", "jobs"),
    ("game/ride/CarControls.cpp", "platform"),
    ("game/ride/Manager.cpp", "platform"),
    ("game/ride/Wheel.cpp", "platform"),
    ("game/ride/garage.cpp", "platform"),
    ("game/ui/Interface.cpp", "career"),
    ("game/ui/Interface.cpp", "jobs"),
    ("game/ui/Interface.cpp", "minigames"),
    ("game/ui/Interface.cpp", "platform"),
    ("game/ui/Interface.cpp", "workshop"),
    ("game/ui/PanelBottom.cpp", "minigames"),
    ("game/ui/PanelQuestion.cpp", "minigames"),
    ("game/ui/PanelMiniGames.cpp", "minigames"),
    ("game/ui/PanelMiniGames.cpp", "workshop"),
    ("game/ui/PanelTest.h", "jobs"),
    ("game/ui/PanelTest.cpp", "career"),
    ("game/ui/PanelTest.cpp", "jobs"),
    ("game/ui/PanelTest.cpp", "workshop"),
    ("game/ui/PanelTest.cpp", "minigames"),
    ("game/ui/PanelTop.cpp", "career"),
    ("game/ui/PanelTop.cpp", "jobs"),
    ("game/ui/PanelTop.cpp", "minigames"),
    ("game/ui/PanelTop.cpp", "platform"),
    ("game/ui/PanelTop.cpp", "ride"),
    ("game/ui/PanelTop.cpp", "workshop"),
    ("game/vehicles/CarData.cpp", "jobs"),
}

# Frame headers every subsystem may read: the input layer's pointer queries and gesture events.
FRAME_SERVICES = {"game/frame/GameInput.h"}

# Includes that break the rules today, to go: (file, included path).
TO_GO = set()

# The third-party headers only engine/ may touch.
PLATFORM_HEADERS = re.compile(
    r"^(SDL|SDL2/|GL/|GLES\d*/|EGL/|KHR/|glad/|OpenGL/|bt[A-Z]|Bullet|bullet/|LinearMath/)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".def")


def layer_of(rel):
    """('engine', module) / ('game', folder) / ('app', '') for a path relative to the root."""
    parts = rel.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return ("engine", parts[1])
    if parts[0] == "game":
        # Files directly in game/ are the frame's entry points.
        return ("game", parts[1] if len(parts) > 2 else GAME_FRAME)
    if parts[0] == "app":
        return ("app", "")
    return None


def resolve(root, rel_file, target):
    """The include's path relative to the root, if it names a file of the tree."""
    here = os.path.dirname(rel_file)
    for base in (here, "", "game"):
        cand = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if not cand.startswith("..") and os.path.isfile(os.path.join(root, cand)):
            return cand
    # Not in the tree (generated or third-party): judge by its leading folder.
    if target.startswith(("engine/", "game/")):
        return target
    return None


def allowed(rel, src, dst):
    """Why the file rel of layer src may not include dst, or None when it may."""
    skind, sname = src
    dkind, dname = dst
    if skind == "engine":
        if dkind != "engine":
            return "engine never includes game or app"
        if dname not in ENGINE_RANK or sname not in ENGINE_RANK:
            return "unknown engine module"
        if dname != sname and ENGINE_RANK[dname] >= ENGINE_RANK[sname]:
            return "engine module %s may only include modules below it" % sname
        return None
    if dkind == "app":
        return "nothing includes app"
    if skind == "app" or dkind == "engine":
        return None
    # game -> game
    if sname == dname or sname == GAME_FRAME:
        return None
    if dname == GAME_FRAME:
        return "only the frame includes the frame"
    if sname == GAME_LEAF:
        return "game/core includes no other game folder"
    if sname not in GAME_SUBSYSTEMS or dname not in GAME_SUBSYSTEMS | {GAME_LEAF}:
        return "unknown game folder"
    if dname in GAME_SHARED or (rel, dname) in CROSS_SUBSYSTEM:
        return None
    return "subsystem %s does not call into %s" % (sname, dname)


def check(root, to_go=None):
    to_go = TO_GO if to_go is None else to_go
    faults, used = [], set()
    for top in ("engine", "game", "app"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                src = layer_of(rel)
                if src is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                for number, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    why = None
                    if src[0] != "engine" and PLATFORM_HEADERS.match(target):
                        why = "only engine/ includes SDL, GL or Bullet"
                    else:
                        dst_rel = resolve(root, rel, target) if m.group(1) == '"' else None
                        dst = layer_of(dst_rel) if dst_rel else None
                        if dst and not (src[0] == "game" and src[1] != GAME_LEAF and dst_rel in FRAME_SERVICES):
                            why = allowed(rel, src, dst)
                    if why is None:
                        continue
                    if (rel, target) in to_go:
                        used.add((rel, target))
                        continue
                    faults.append("%s:%d: includes %s: %s" % (rel, number, target, why))
    stale = sorted(set(to_go) - used)
    return faults, stale


def self_test():
    cases = [
        # (file, its text, expected to break a rule)
        ("engine/math/Math.h", '#include "engine/core/Log.h"\n', True),
        ("engine/render/Mesh.h", '#include "engine/physics/Physics.h"\n', True),
        ("engine/physics/Physics.cpp", '#include "engine/render/Mesh.h"\n', True),
        ("engine/ui/Ui.cpp", '#include "engine/render/Mesh.h"\n#include "engine/math/Math.h"\n', False),
        ("engine/audio/AudioEngine.cpp", '#include "AudioInternal.h"\n#include <SDL.h>\n', False),
        ("engine/core/Log.cpp", '#include "game/core/Player.h"\n', True),
        ("game/core/Player.cpp", '#include "game/jobs/Order.h"\n', True),
        ("game/core/Content.h", '#include "../vehicles/CarData.h"\n', True),
        ("game/core/Helper.cpp", '#include "core/Player.h"\n#include "engine/core/Log.h"\n', False),
        ("game/ui/Panel.cpp", '#include <SDL2/SDL.h>\n', True),
        ("game/ui/Gl.cpp", '#include <GL/gl.h>\n', True),
        ("game/ride/Bike.cpp", '#include <btBulletDynamicsCommon.h>\n', True),
        ("game/ui/Math.cpp", '#include <glm/glm.hpp>\n', False),
        ("game/ride/garage.cpp", '#include "game/frame/Level.h"\n', True),
        ("game/vehicles/CarData.cpp", '#include "game/workshop/PanelLeft.h"\n', True),
        ("game/ride/Ride.cpp", '#include "game/jobs/Order.h"\n', True),
        ("game/ride/garage.cpp", '#include "game/jobs/Order.h"\n#include "game/ui/Panel.h"\n', False),
        ("game/frame/Level.cpp", '#include "game/workshop/PanelLeft.h"\n', False),
        ("game/Game.cpp", '#include "game/frame/Level.h"\n#include "game/jobs/Order.h"\n', False),
        ("app/main.cpp", '#include "game/Game.h"\n#include "engine/runner/Runner.h"\n', False),
        ("app/main.cpp", '#include <SDL.h>\n', True),
    ]
    headers = ["engine/core/Log.h", "engine/physics/Physics.h", "engine/render/Mesh.h", "engine/math/Math.h",
               "engine/runner/Runner.h", "engine/audio/AudioInternal.h", "game/core/Player.h",
               "game/jobs/Order.h", "game/vehicles/CarData.h", "game/frame/Level.h",
               "game/workshop/PanelLeft.h", "game/ui/Panel.h", "game/Game.h"]
    failed = []
    for file, text, breaks in cases:
        with tempfile.TemporaryDirectory() as root:
            for h in headers + [file]:
                os.makedirs(os.path.join(root, os.path.dirname(h)), exist_ok=True)
                with open(os.path.join(root, h), "w", encoding="utf-8") as f:
                    f.write(text if h == file else "#pragma once\n")
            faults, _ = check(root, to_go=set())
            if bool(faults) != breaks:
                failed.append("%s with %r: %s" % (file, text, faults or "passed"))
            if breaks:
                # An allowance for the very include lets it through and is then in use.
                target = INCLUDE.match(text.splitlines()[0]).group(2)
                faults, stale = check(root, to_go={(file, target)})
                if faults or stale:
                    failed.append("%s: allowance for %s not honoured: %s %s" % (file, target, faults, stale))
    for f in failed:
        print("self-test: " + f)
    return 1 if failed else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip())
        return 2
    faults, stale = check(argv[1])
    for s in stale:
        print("note: allowance no longer needed: %s includes %s" % s)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
