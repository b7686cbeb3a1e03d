#pragma once

#include <cstddef>

// Tables compiled from game/texts/data/<code>.txt by tools/gen_texts.py.
namespace TextTables {

struct Entry {
    int index;
    const char* text;
    std::size_t length;
};

struct Table {
    const char* code;
    const Entry* entries;  // nullptr when the language has no data file
    std::size_t count;
    bool present;
};

// Table of a language code ("en", "pl", ...), nullptr for an unknown code.
const Table* Find(const char* code);

// Name of a slot as listed in TranslateState.def; "_49" style for unnamed numbers.
const char* SlotName(int index);

}  // namespace TextTables
