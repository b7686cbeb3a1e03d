"""Which piece goes where: the part rows of a model (read from the game's part tables) become
part placeholders under their groups, plus the neutral body pieces and construction pieces."""
import re

from . import models as M
from .geom import Mesh, merge

TABLES_RE = re.compile(r'(\w+)::\1\(\)\s*\{(.*?)\n\}', re.S)
ROW_RE = re.compile(r'UnitData\("([^"]+)"')


def read_rows(tables_text):
    """{model: [unit key, ...]} in table order."""
    out = {}
    for m in TABLES_RE.finditer(tables_text):
        out[m.group(1)] = ROW_RE.findall(m.group(2))
    return out


def parse_key(key):
    """The names a unit key gives: dict(code, group, name, part, base, premium)."""
    k = key.split(":")[0]
    pieces = k.split("_")
    code, group, text = pieces[0], pieces[1], pieces[2]
    premium = "none"
    base = shown = text
    if "@" in text:
        premium = "base"
        base = shown = text.replace("@", "")
    elif "+" in text:
        premium = "part"
        base = text.split("+")[0]
        shown = text.replace("+", "")
    return dict(code=code, group=group, name=f"{code}_{group}_{shown}", part=f"{code}_{group[0]}_{shown}",
                base=base, premium=premium, rear=code.endswith("T") or group == "K2")


class Piece:
    """One part template: meshes by material in bike space, the pivot it bolts on at, and what
    its children are."""

    def __init__(self, name, meshes, pivot, kind, tag="Untagged", children=None, collision="Kolizja"):
        self.name = name
        self.meshes = {k: v for k, v in meshes.items() if v is not None and v.tris}
        self.pivot = tuple(round(c, 4) for c in pivot)
        self.kind = kind  # "unit", "neutral", "construction"
        self.tag = tag
        self.children = children or []  # [(child name, tag, {material: Mesh})]
        self.collision = collision      # name of the collision child, None for none
        self.collision_box = None       # (centre, size) in bike space; default: the bounds


def row_piece(b, info, premium=False):
    """Geometry of one part row (the base row's look for a premium variant, with its trim)."""
    word = info["base"]
    front = not info["rear"]
    coll = "Kolizja"
    if word == "Kolo":
        parts, pivot = M.wheel(b, front, premium)
        coll = "Kolizja_Kolo"
    elif word == "Tarcza":
        parts, pivot = M.disc(b, front, premium)
    elif word == "Szczeki":
        parts, pivot = M.calliper(b, front)
    elif word == "PrzeniesienieNapedu":
        parts, pivot = M.chain(b, premium)
    elif word in ("Amor", "AmorL"):
        parts, pivot = M.shock(b, -1)
    elif word == "AmorR":
        parts, pivot = M.shock(b, 1)
    elif word in ("Amortyzator", "AmortyzatorP"):
        parts, pivot = M.shock(b, 0)
    elif word == "Tlokhamulcowy":
        parts, pivot = M.brake_master(b, premium)
    elif word.startswith("Wahacz"):
        parts, pivot = M.swingarm(b)
    elif word == "DrazekKierowniczy":
        parts, pivot = M.link_rod(b)
    elif word.startswith("Swiatla"):
        n = int(word[len("Swiatla"):] or 1)
        coll = "Kolizja_Swiatla"
        if n == 1:
            parts, pivot = M.headlamp(b)
        elif n == 2:
            parts, pivot = M.indicators(b, True)
        elif n == 3:
            parts, pivot = M.taillamp(b)
        else:
            parts, pivot = M.indicators(b, False)
    elif word.startswith("Szyba"):
        parts, pivot = M.windscreen(b)
    elif info["group"] == "P":
        layout = M.exhaust_layout(b)
        shape = layout.get(word)
        if shape is None:
            raise KeyError(f"no exhaust piece {word} on {b.model}")
        parts, pivot = M.exhaust_piece(b, shape)
    else:
        parts, pivot = M.engine_part(b, word, premium)
    tag = "Lakier" if "paint" in parts else "Untagged"
    return Piece(info["part"], parts, pivot, "unit", tag, collision=coll)


def neutral_pieces(b, has_tank_row):
    c, k = b.code, b.kind
    out = []

    def N(word, meshes, pivot, children=(), collision=None, box=None):
        p = Piece(f"{c}_N_{word}", meshes, pivot, "neutral", children=list(children), collision=collision)
        p.collision_box = box
        out.append(p)
        return p

    fr, H = M.frame(b)
    top = max(b.p["head"], b.seat_h) + 0.08
    N("Rama", {"frame": fr}, b.SP, collision="Kolizja_Karoseria",
      box=((0.0, (b.seat_h - 0.12 + top) / 2, (b.H[2] + b.seat_rear) / 2),
           (0.34, top - b.seat_h + 0.12, b.H[2] - b.seat_rear)))
    # where the tank is an engine part, the body keeps its shape just inside it
    shell, cap, tc = M.fuel_tank_body(b, 0.95 if has_tank_row else 1.0)
    N("Bak", {} if has_tank_row else {"chrome": cap}, tc, children=[("Lakier", "Lakier", {"paint": shell})])
    seat_parts, sc = M.seat(b)
    N("Siedzenie", seat_parts, sc)
    lower, upper, fc = M.fork(b)
    N("Widelec", {"alu": lower}, fc, children=[("Chrom", "Untagged", {"chrome": upper})])
    bar, grips, levers, btop, _ = M.handlebar(b)
    N("Kierownica", {"rubber": grips, "plastic": levers}, btop, children=[("Chrom", "Untagged", {"chrome": bar})])
    mirror_parts, mc = M.mirror(b)
    N("Lusterko", mirror_parts, mc)
    for word, front in (("BlotnikP", True), ("BlotnikT", False)):
        parts, pc = M.fender(b, front)
        paint = parts.pop("paint", None)
        N(word, parts, pc, children=[("Lakier", "Lakier", {"paint": paint})] if paint else [])
    eng, ec = M.engine_block(b)
    N("Silnik", eng, ec, collision="Kolizja_Silnik")
    # the exhaust as seen with the chassis group closed: just inside the chassis parts
    pipes = Mesh()
    lo, hi = [9, 9, 9], [-9, -9, -9]
    for shape in M.exhaust_layout(b).values():
        parts, _ = M.exhaust_piece(b, shape, inset=0.9)
        for m in parts.values():
            pipes.add(m)
    l, h = pipes.bounds()
    N("Wydech", {}, b.E, children=[("RuryWydechowe", "Untagged", {"chrome": pipes})], collision="Kolizja_Podwozie",
      box=(tuple((l[i] + h[i]) / 2 for i in range(3)), tuple(h[i] - l[i] + 0.02 for i in range(3))))
    parts, pc = M.side_stand(b)
    N("Stopka", parts, pc)
    parts, pc = M.footrests(b)
    N("Podnozki", parts, pc)
    parts, pc = M.gauge(b)
    N("Licznik", parts, pc)
    if k == "enduro":
        parts, pc = M.hand_guards(b)
        N("Oslony", parts, pc)
    if k == "chopper":
        parts, pc = M.sissy_bar(b)
        N("Oparcie", parts, pc)
    if k == "sport":
        shell, lower_shell, screen, pc = M.fairing(b)
        N("Owiewka", {"glass": screen}, pc, children=[("Lakier", "Lakier", {"paint": merge(shell, lower_shell)})])
    if k == "dirt":
        plate, digits, pc = M.number_plate(b)
        N("Tablica", {"plastic": digits}, pc, children=[("Lakier", "Lakier", {"paint": plate})])
    return out


def construction_pieces(b):
    c = b.code
    out = []
    parts, pc = M.brackets(b)
    out.append(Piece(f"{c}_C_Mocowanie", parts, pc, "construction", collision=None))
    parts, pc = M.rear_subframe(b)
    out.append(Piece(f"{c}_C_Stelaz", parts, pc, "construction", collision=None))
    return out


def group_of(info):
    return "_" + info["group"]


def build_model(model, keys):
    """(templates {name: Piece}, placeholders [(group, placeholder name, model name, pivot, scale)])."""
    b = M.Bike(model)
    infos = [parse_key(k) for k in keys]
    templates = {}
    placements = []
    has_tank_row = any(i["base"] == "ZbiornikPaliwa" for i in infos)
    for info in infos:
        if info["premium"] == "part":
            continue
        piece = row_piece(b, info)
        if info["part"] not in templates:
            templates[info["part"]] = piece
        placements.append((group_of(info), info["part"], info["part"], piece.pivot, None))
    for info in infos:  # premium variants: templates only, swapped in by the workshop
        if info["premium"] == "part" and info["part"] not in templates:
            p = row_piece(b, info, premium=True)
            p.name = info["part"]
            templates[info["part"]] = p
    for p in neutral_pieces(b, has_tank_row):
        templates[p.name] = p
        if p.name.endswith("_Lusterko"):
            placements.append(("_N", p.name + "_Y1", p.name, p.pivot, None))
            mirrored = (-p.pivot[0], p.pivot[1], p.pivot[2])
            placements.append(("_N", p.name + "_Y2", p.name, mirrored, (-1, 1, 1)))
        else:
            placements.append(("_N", p.name, p.name, p.pivot, None))
    for p in construction_pieces(b):
        templates[p.name] = p
        placements.append(("_N", p.name, p.name, p.pivot, None))
    return b, templates, placements
