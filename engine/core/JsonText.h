#pragma once
#include "engine/core/Types.h"

#include <cstdint>
#include <string_view>

namespace tv {

// The same value as Json::parse(text, nullptr, false) (discarded when the text is no JSON), read
// faster: plain ASCII files as the game's tools write them take a short path, anything else the full one.
Json ParseJson(std::string_view text);

// The scanner of the short paths (this one and the mesh reader's).
struct JsonCursor {
    const char* p;
    const char* end;

    explicit JsonCursor(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}
    void Space() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }
    bool Eat(char c) {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        Space();
        return p == end;
    }
    // `open`, entries split by commas, `close`: element() reads one entry (the spaces around it are skipped).
    template <class F>
    bool List(char open, char close, F&& element) {
        if (!Eat(open)) return false;
        Space();
        if (Eat(close)) return true;
        for (;;) {
            Space();
            if (!element()) return false;
            Space();
            if (!Eat(',')) return Eat(close);
        }
    }

    // Typed as the full reader types numbers: unsigned, then signed, then a double; `d` holds every kind.
    struct Number {
        enum Kind { Unsigned, Signed, Float } kind = Float;
        uint64_t u = 0;
        int64_t i = 0;
        double d = 0.0;
    };
    // False when no number starts here, or one that a double cannot hold (the full reader judges those).
    bool ReadNumber(Number& n);
};

} // namespace tv
