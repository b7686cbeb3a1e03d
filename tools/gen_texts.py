#!/usr/bin/env python3
"""Compile the language data files into C++ text tables.

    gen_texts.py --names TranslateState.def --out TextTables.cpp data/*.txt
    gen_texts.py --names TranslateState.def --check data/de.txt ...

Data file: game/texts/data/<code>.txt, UTF-8, one store per line:
    <number> <Name> "<text>"
<text> is a JSON string literal. Blank lines and lines starting with '#'
are comments. Invisible characters must be written as escapes. Slot 2
(Info) may be stored on several lines, which are joined in file order.
"""

import argparse
import json
import os
import re
import sys
import unicodedata

LANGUAGES = ["en", "pl", "de", "fr", "es", "zh", "it", "ja", "ru"]
SLOT_COUNT = 478
JOINED_SLOT = 2  # Info

LINE_RE = re.compile(r'^(\d+) +([A-Za-z_][A-Za-z0-9_]*) +(".*)$')


class Failure(Exception):
    def __init__(self, path, line, message):
        super().__init__(message)
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        if self.line:
            return "%s:%d: %s" % (self.path, self.line, self.message)
        return "%s: %s" % (self.path, self.message)


def is_invisible(ch):
    """True for characters that cannot be seen or told apart in a text editor."""
    if ch == " ":
        return False
    cat = unicodedata.category(ch)
    if cat in ("Cc", "Cf", "Cs", "Co", "Cn", "Zs", "Zl", "Zp"):
        return True
    code = ord(ch)
    if 0xFE00 <= code <= 0xFE0F or 0xE0100 <= code <= 0xE01EF:  # variation selectors
        return True
    if code in (0x034F, 0x115F, 0x1160, 0x3164, 0xFFA0, 0x180E):  # grapheme joiner, fillers
        return True
    return False


def describe(ch):
    name = unicodedata.name(ch, "")
    return "U+%04X%s" % (ord(ch), " " + name if name else "")


def read_lines(path):
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise Failure(path, 0, "cannot read: %s" % e.strerror)
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        line = raw[: e.start].count(b"\n") + 1
        raise Failure(path, line, "not valid UTF-8")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def check_visible(path, number, line):
    for ch in line:
        if is_invisible(ch):
            raise Failure(path, number, "raw invisible character %s; write it as an escape" % describe(ch))


def read_names(path):
    """Returns the list of slot names indexed by number."""
    names = {}
    seen = {}
    for number, line in enumerate(read_lines(path), 1):
        check_visible(path, number, line)
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        m = re.match(r"^(\d+) +([A-Za-z_][A-Za-z0-9_]*)$", stripped)
        if not m:
            raise Failure(path, number, "expected '<number> <Name>'")
        index, name = int(m.group(1)), m.group(2)
        if index >= SLOT_COUNT:
            raise Failure(path, number, "number %d outside 0..%d" % (index, SLOT_COUNT - 1))
        if index in names:
            raise Failure(path, number, "number %d listed twice" % index)
        if name in seen:
            raise Failure(path, number, "name %s listed twice" % name)
        names[index] = name
        seen[name] = index
    missing = [i for i in range(SLOT_COUNT) if i not in names]
    if missing:
        raise Failure(path, 0, "numbers missing: %s" % ", ".join(map(str, missing[:10])))
    return [names[i] for i in range(SLOT_COUNT)]


def language_of(path):
    base = os.path.basename(path)
    code, ext = os.path.splitext(base)
    if ext != ".txt" or code not in LANGUAGES:
        raise Failure(path, 0, "file name must be <code>.txt with code one of %s" % ", ".join(LANGUAGES))
    return code


def parse_text(path, number, literal):
    decoder = json.JSONDecoder()
    try:
        value, end = decoder.raw_decode(literal)
    except json.JSONDecodeError as e:
        raise Failure(path, number, "bad text literal: %s" % e.msg)
    if not isinstance(value, str):
        raise Failure(path, number, "text must be a JSON string literal")
    if literal[end:].strip(" "):
        raise Failure(path, number, "unexpected characters after the text")
    for ch in value:
        code = ord(ch)
        if 0xD800 <= code <= 0xDFFF:
            raise Failure(path, number, "unpaired surrogate %s in text" % describe(ch))
        if code == 0:
            raise Failure(path, number, "NUL character in text")
    return value


def read_table(path, names):
    """Returns [(slot, text)] in file order; slot 2 pieces are joined."""
    index_of = {name: i for i, name in enumerate(names)}
    entries = []
    position = {}
    first_line = {}
    for number, line in enumerate(read_lines(path), 1):
        check_visible(path, number, line)
        if not line.strip(" ") or line.lstrip(" ").startswith("#"):
            continue
        m = LINE_RE.match(line)
        if not m:
            raise Failure(path, number, "expected '<number> <Name> \"<text>\"'")
        slot, name, literal = int(m.group(1)), m.group(2), m.group(3)
        if name not in index_of:
            raise Failure(path, number, "unknown slot name %s" % name)
        if slot == 0:
            raise Failure(path, number, "slot 0 (Empty) cannot be stored")
        if slot >= SLOT_COUNT:
            raise Failure(path, number, "number %d outside 1..%d" % (slot, SLOT_COUNT - 1))
        if index_of[name] != slot:
            raise Failure(path, number, "number %d does not match %s (which is %d)" % (slot, name, index_of[name]))
        text = parse_text(path, number, literal)
        if slot in position:
            if slot != JOINED_SLOT:
                raise Failure(path, number, "slot %d %s stored twice (first on line %d)" % (slot, name, first_line[slot]))
            i = position[slot]
            entries[i] = (slot, entries[i][1] + text)
            continue
        position[slot] = len(entries)
        first_line[slot] = number
        entries.append((slot, text))
    return entries


def cpp_literal(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif ch == "?":
            out.append("\\?")
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def emit(names, tables):
    out = []
    out.append("// Generated by tools/gen_texts.py. Do not edit.")
    out.append('#include "texts/Localization.h"')
    out.append('#include "texts/TextTables.h"')
    out.append("")
    out.append("#include <cstring>")
    out.append("")
    for i, name in enumerate(names):
        if not name.startswith("_"):
            out.append("static_assert(static_cast<int>(TranslateState::%s) == %d);" % (name, i))
    out.append("static_assert(static_cast<int>(TranslateState::Count) == %d);" % SLOT_COUNT)
    out.append("")
    out.append("namespace TextTables {")
    out.append("namespace {")
    out.append("")
    out.append("const char* const kNames[%d] = {" % SLOT_COUNT)
    for name in names:
        out.append("    %s," % cpp_literal(name))
    out.append("};")
    out.append("")
    for code in LANGUAGES:
        entries = tables.get(code)
        if entries is None:
            continue
        out.append("const Entry kTable_%s[] = {" % code)
        for slot, text in entries:
            out.append("    {%d, %s, %d}," % (slot, cpp_literal(text), len(text.encode("utf-8"))))
        if not entries:
            out.append("    {0, \"\", 0},")
        out.append("};")
        out.append("")
    out.append("const Table kTables[] = {")
    for code in LANGUAGES:
        entries = tables.get(code)
        if entries is None:
            out.append('    {"%s", nullptr, 0, false},' % code)
        else:
            out.append('    {"%s", kTable_%s, %d, true},' % (code, code, len(entries)))
    out.append("};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const Table* Find(const char* code) {")
    out.append("    if (code == nullptr) return nullptr;")
    out.append("    for (const Table& table : kTables)")
    out.append("        if (std::strcmp(table.code, code) == 0) return &table;")
    out.append("    return nullptr;")
    out.append("}")
    out.append("")
    out.append("const char* SlotName(int index) {")
    out.append("    if (index < 0 || index >= %d) return nullptr;" % SLOT_COUNT)
    out.append("    return kNames[index];")
    out.append("}")
    out.append("")
    out.append("}  // namespace TextTables")
    out.append("")
    return "\n".join(out)


def write_if_changed(path, content):
    try:
        with open(path, "r", encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    directory = os.path.dirname(path)
    if directory:
        os.makedirs(directory, exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description="Compile the language data files into C++ text tables.")
    parser.add_argument("--names", required=True, help="TranslateState.def")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="C++ file to write")
    group.add_argument("--check", action="store_true", help="only validate the data files")
    parser.add_argument("files", nargs="+", help="data files <code>.txt")
    args = parser.parse_args(argv)

    errors = 0
    try:
        names = read_names(args.names)
    except Failure as e:
        print(e, file=sys.stderr)
        return 1

    tables = {}
    for path in args.files:
        try:
            code = language_of(path)
            if code in tables:
                raise Failure(path, 0, "second file for language %s" % code)
            tables[code] = read_table(path, names)
        except Failure as e:
            print(e, file=sys.stderr)
            errors += 1
    if errors:
        return 1

    if args.check:
        for path in args.files:
            code = language_of(path)
            print("%s: %d slots ok" % (path, len(tables[code])))
        return 0

    write_if_changed(args.out, emit(names, tables))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
