#!/usr/bin/env python3
"""Draws the game's sprites and textures into <out>/Textures/...

    gen_content_sprites.py --out DIR [--list] [--jobs N]

Reproducible: the same sources give the same bytes. Pictures are rendered in
parallel worker processes; each depends only on its own arguments.
"""
import argparse
import json
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean: tools/content/ is a build input
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content.output import write_if_changed  # noqa: E402
from content import icons, ui  # noqa: E402
from content.parts import PART_PICTURES  # noqa: E402
from content.bikes import picture  # noqa: E402

MODELS = ["C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"]
# every statistic kind, also those without a table row yet
STATISTICS = ["Highscore", "WorkshopRank", "Tasks", "Cash", "Coins", "PlayerPoints", "Services",
              "ServicesCar1", "ServicesCar2", "ServicesCar3", "ServicesCar4", "ServicesCar5", "ServicesCar6",
              "ServicesCar7", "ServicesCar8", "Auction", "Replaced", "Repaired", "Vulcanized", "ComputerRepaired",
              "AirRepaired", "RollsRepaired"]
ELEMENT_GROUPS = ["Door", "Floor", "Wall", "Ceiling", "Cabinets", "Ventilation"]

# Icons the interface templates use: name -> (glyph, badge colour)
BADGES = {
    # top bar and menus
    "MenuOptions": ("cog", "slate"), "MenuWorkshop": ("workshop", "orange"), "MenuTasks": ("clipboard", "green"),
    "MenuOrders": ("orders", "blue"), "MenuAuctions": ("gavel", "purple"), "MenuParking": ("parking", "teal"),
    "MenuService": ("lift", "orange"), "MenuGarage": ("garage", "pink"), "MenuStatistics": ("chart", "gold"),
    "MenuHome": ("home", "slate"), "MenuBack": ("arrow_left", "slate"), "MenuClose": ("cross", "red"),
    # counters
    "Cash": ("banknote", "green"), "Coins": ("coin", "gold"), "Level": ("level_star", "blue"),
    "Points": ("points", "purple"), "BonusTime": ("stopwatch", "orange"),
    # services of a job, by part group
    "ServiceWheel": ("tread", "blue"), "ServiceEngine": ("engine", "orange"), "ServiceChassis": ("frame", "teal"),
    "ServiceWindow": ("windscreen", "purple"), "ServiceDashboard": ("gauge", "pink"), "ServiceLight": ("bulb", "gold"),
    # actions and dialogs
    "ButtonOk": ("check", "green"), "ButtonCancel": ("cross", "red"), "Lock": ("lock", "grey"),
    "Ad": ("play", "purple"), "Gift": ("gift", "pink"), "Music": ("music", "blue"), "Sound": ("speaker", "blue"),
    "Quality": ("sliders", "slate"), "Rank": ("crown", "gold"), "Share": ("share", "blue"), "Info": ("info", "blue"),
    "Question": ("question", "slate"), "Warning": ("exclamation", "red"), "Replace": ("swap", "orange"),
    "Repair": ("hammer", "orange"), "Attach": ("plus", "green"), "AttachAll": ("workshop", "green"),
    "Detach": ("wrench", "red"), "Detached": ("toolbox", "slate"), "Premium": ("level_star", "golden"),
    "Ride": ("flag", "green"), "MoreGames": ("games", "purple"), "Language": ("globe", "blue"),
    "Tilt": ("tilt", "teal"), "Parts": ("gearbox", "teal"),
    # repair mini-games: the left panel's action icons
    "RepairTouch": ("touch", "orange"), "RepairDrag": ("drag", "orange"), "RotateRight": ("rotate_cw", "orange"),
    "RotateLeft": ("rotate_ccw", "orange"), "SetComputer": ("chip", "purple"), "SetRolls": ("set_rolls", "teal"),
    "UseSpray": ("spray", "teal"), "AddAir": ("air_pump", "blue"), "RollWheel": ("roll_wheel", "blue"),
}

UI_SYMBOLS = {
    "Checkmark": ("check", (1, 1, 1, 1), ((0.47, 0.88, 0.35, 1), (0.18, 0.62, 0.24, 1))),
    "Close": ("cross", (1, 1, 1, 1), ((1.0, 0.42, 0.37, 1), (0.79, 0.18, 0.16, 1))),
    "ArrowRight": ("arrow_right", (1, 1, 1, 1), None),
    "ArrowLeft": ("arrow_left", (1, 1, 1, 1), None),
    "Lock": ("lock", ((0.87, 0.9, 0.93, 1), (0.6, 0.65, 0.71, 1)), None),
    "Plus": ("plus", (1, 1, 1, 1), ((1.0, 0.63, 0.29, 1), (0.91, 0.39, 0.11, 1))),
    "Info": ("info", (1, 1, 1, 1), ((0.36, 0.71, 1.0, 1), (0.15, 0.4, 0.84, 1))),
}


def jobs():
    """(path, function, args, sprite border or None) for every picture. The
    function "icons.disabled" names the grey copy of another picture."""
    J = []

    def add(path, fn, *args, border=None):
        J.append((path, fn, args, border))

    icon = "Textures/Icons/"
    add(icon + "BigButton", "icons.card", "BigButton", border=(44, 44, 44, 44))
    add(icon + "BigButtonPressed", "icons.card", "BigButtonPressed", border=(44, 44, 44, 44))
    add(icon + "BigButtonDisabled", "icons.card", "DisabledBigButton", border=(44, 44, 44, 44))
    add(icon + "BigButtonDisabledPressed", "icons.card", "DisabledBigButtonPressed", border=(44, 44, 44, 44))
    add(icon + "ButtonSimple", "icons.card", "simple", border=(44, 44, 44, 44))
    for i in range(25):
        add(icon + "Client_%d" % i, "icons.avatar", i, False)
    for i in range(1, 5):
        add(icon + "ClientA_%d" % i, "icons.avatar", i, True)
    # the bikes from their own meshes; "Paint" holds the painted surfaces alone, in grey, for the
    # job's colour to tint over the full picture
    for m in MODELS:
        add(icon + "Color" + m, "bikes.picture", m)
        add(icon + "Disabled" + m, "icons.disabled", "bike", m)
        add(icon + "Paint" + m, "bikes.paint", m)
    for kind in ("Toolbox", "Vulcanization"):
        for n in (1, 2, 3):
            add(icon + "%s_%d" % (kind, n), "icons.tool_card", kind, n - 1)
            add(icon + "%s_%dDisabled" % (kind, n), "icons.disabled", "tool_card", kind, n - 1)
    for w in (1, 2):
        add(icon + "W%d" % w, "icons.building_picture", w)
        add(icon + "W%dDisabled" % w, "icons.disabled", "building_picture", w)
        add(icon + "W%dSmall" % w, "icons.building_picture", w, 64)
        for g in ELEMENT_GROUPS:
            for v in range(3):
                add(icon + "W%d_%s%d" % (w, g, v), "icons.element_picture", w, g, v)
                add(icon + "W%d_%s%dDisabled" % (w, g, v), "icons.disabled", "element_picture", w, g, v)
    for s in STATISTICS:
        add(icon + "Statistics_" + s, "icons.statistic", s)
        add(icon + "Statistics_%sDisabled" % s, "icons.disabled", "statistic", s)
    add(icon + "IconInvisibilityService", "icons.tile", "question", "grey")
    for name, (glyph, colour) in BADGES.items():
        add(icon + name, "icons.badge", glyph, colour)

    for name in PART_PICTURES:
        add("Textures/Units/" + name, "icons.part_picture", *icons.part_style(name))

    add("Textures/BacteriaRed", "ui.bacteria", True)
    add("Textures/BacteriaBlue", "ui.bacteria", False)

    u = "Textures/UI/"
    nine = ui.NINE_SLICE
    add(u + "PanelBack", "ui.panel_back", border=nine["PanelBack"])
    add(u + "PanelShadow", "ui.panel_shadow", border=nine["PanelShadow"])
    add(u + "PanelTitle", "ui.panel_title", border=nine["PanelTitle"])
    add(u + "PanelInner", "ui.panel_inner", border=nine["PanelInner"])
    add(u + "ItemBack", "ui.item_back", border=nine["ItemBack"])
    add(u + "TopBar", "ui.top_bar", border=nine["TopBar"])
    add(u + "BottomBar", "ui.bottom_bar", border=nine["BottomBar"])
    add(u + "CounterPill", "ui.counter_pill", border=nine["CounterPill"])
    for colour in ("Orange", "Green", "Red", "Grey"):
        for state in ("", "Pressed", "Disabled"):
            name = "Button" + colour + state
            add(u + name, "ui.button", colour, state or "Normal", border=nine[name])
    add(u + "DimOverlay", "ui.plain", (0.0, 0.0, 0.0, 1.0), 0.6)
    add(u + "White", "ui.plain", (1.0, 1.0, 1.0, 1.0), 1.0)
    add(u + "ProgressBack", "ui.bar_back", 36, border=nine["ProgressBack"])
    add(u + "ProgressFill", "ui.bar_fill", 36, icons.BADGE_COLOURS["green"], border=nine["ProgressFill"])
    add(u + "SliderBack", "ui.bar_back", 28, border=nine["SliderBack"])
    add(u + "SliderFill", "ui.bar_fill", 28, icons.BADGE_COLOURS["orange"], border=nine["SliderFill"])
    add(u + "SliderHandle", "ui.slider_handle")
    for name, (glyph, colour, badge) in UI_SYMBOLS.items():
        add(u + name, "ui.symbol", glyph, colour, 96, badge)
    add(u + "Star", "ui.star_sprite")
    add(u + "NewDot", "ui.new_dot")
    add(u + "Glow", "ui.glow")
    add(u + "LoadingSpinner", "ui.spinner")
    add(u + "Logo", "ui.logo", 512)
    add(u + "LoadingBackground", "ui.loading_background")
    return J


SLOW = ("ui.logo", "bikes.picture", "icons.element_picture", "icons.statistic", "icons.building_picture")


def render(work):
    """Draws one picture and the variants asked of it; returns their PNGs."""
    fn, args, variants = work
    if fn == "bikes.picture":
        canvas, paint = picture.render(args[0], 256, 160)
    else:
        module, name = fn.split(".")
        canvas, paint = getattr({"icons": icons, "ui": ui}[module], name)(*args), None
    out = []
    for v in variants:
        out.append((canvas if v == "" else paint if v == "paint" else icons.grey(canvas)).png())
    return out


def key_of(fn, args):
    """The drawing a job's picture comes from, and which variant of it."""
    if fn == "icons.disabled":
        if args[0] == "bike":
            return ("bikes.picture", repr(args[1:])), "grey"
        return ("icons." + args[0], repr(args[1:])), "grey"
    if fn == "bikes.paint":
        return ("bikes.picture", repr(args)), "paint"
    return (fn, repr(args)), ""


def plan(J):
    """Groups the jobs into drawings: (function, args) -> variants."""
    work = {}
    for path, fn, args, _ in J:
        (name, _), variant = key_of(fn, args)
        drawn_args = args[1:] if fn == "icons.disabled" else args
        vs = work.setdefault((name, repr(drawn_args)), [name, drawn_args, []])[2]
        if variant not in vs:
            vs.append(variant)
    return work


def sidecar(path, border):
    data = {"texture": path, "border": list(border)}
    return (json.dumps(data, indent=2, sort_keys=True) + "\n").encode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--list", action="store_true", help="print the resource paths and exit")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (0: one per core, at most 12)")
    ap.add_argument("--only", default="", help="render only paths containing this text")
    a = ap.parse_args()
    J = jobs()
    if a.only:
        J = [j for j in J if a.only in j[0]]
    if a.list:
        for j in J:
            print(j[0])
        return 0
    n = a.jobs or min(12, os.cpu_count() or 1)
    # identical pictures are drawn once; a grey copy comes from its original
    work = plan(J)
    # the big pictures first, so the workers finish together
    keys = sorted(work, key=lambda k: (k[0] not in SLOW, k))
    items = [tuple(work[k]) for k in keys]
    if n > 1:
        with multiprocessing.get_context("fork").Pool(n) as pool:
            images = list(pool.imap(render, items, chunksize=1))
    else:
        images = [render(w) for w in items]
    by_key = {}
    for k, w, pngs in zip(keys, items, images):
        for v, png in zip(w[2], pngs):
            by_key[(k, v)] = png
    for path, fn, args, border in J:
        write_if_changed(os.path.join(a.out, path + ".png"), by_key[key_of(fn, args)])
        if border:
            write_if_changed(os.path.join(a.out, path + ".sprite.json"), sidecar(path, border))
    print("gen_content_sprites: %d pictures (%d drawn) in %s" % (len(J), len(keys), a.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
