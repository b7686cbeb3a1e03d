/*
 * Parses JSON in two tiers. PlainReader walks the text by recursive descent, building values
 * through the cursor's List, Eat and ReadNumber, and the first false runs up through its callers.
 * ParseJson then drops the partial value and gives the whole text to the full parser, so a false
 * from PlainReader means undecided, not invalid.
 */
#include "engine/core/JsonText.h"

#include <charconv>
#include <cstdint>

namespace tv {
namespace {

// Gives up (false) on whatever it does not know for certain: escapes beyond the simple ones, bytes
// outside printable ASCII in strings, numbers a double cannot hold, deep nesting, any error.
class PlainReader : JsonCursor {
public:
    explicit PlainReader(std::string_view text) : JsonCursor(text) {}

    bool Read(Json& out) { return Value(out) && AtEnd(); }

private:
    // Nesting costs stack through recursion: 256 levels are read here, and the 257th makes the
    // reader give up.
    static constexpr int kMaxDepth = 256;
    int depth = 0;

    bool Word(std::string_view w) {
        if (static_cast<size_t>(end - p) < w.size() || std::string_view(p, w.size()) != w) return false;
        p += w.size();
        return true;
    }

    bool Value(Json& out) {
        Space();
        if (p >= end) return false;
        switch (*p) {
        case '{': return Object(out);
        case '[': return Array(out);
        case '"': {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        // The comma operator turns the assignment into true, and it runs only after the word has
        // matched.
        case 't': return Word("true") && (out = true, true);
        case 'f': return Word("false") && (out = false, true);
        case 'n': return Word("null") && (out = nullptr, true);
        default: {
            Number n;
            if (!ReadNumber(n)) return false;
            if (n.kind == Number::Unsigned) out = n.u;
            else if (n.kind == Number::Signed) out = n.i;
            else out = n.d;
            return true;
        }
        }
    }

    bool Object(Json& out) {
        if (++depth > kMaxDepth) return false;
        out = Json::object();
        // Entries go straight into the underlying map; the reference stays valid because nested
        // values are read into a separate v.
        auto& obj = out.get_ref<Json::object_t&>();
        const bool ok = List('{', '}', [&] {
            std::string key;
            Json v;
            if (!String(key)) return false;
            Space();
            if (!Eat(':') || !Value(v)) return false;
            obj[std::move(key)] = std::move(v); // a repeated key: the last one holds
            return true;
        });
        --depth;
        return ok;
    }

    bool Array(Json& out) {
        if (++depth > kMaxDepth) return false;
        out = Json::array();
        auto& arr = out.get_ref<Json::array_t&>();
        // Each element is read in place into a new null entry. In [1,] the read after the comma
        // meets the closing bracket and fails, so a trailing comma is not accepted.
        const bool ok = List('[', ']', [&] { return Value(arr.emplace_back()); });
        --depth;
        return ok;
    }

    // Copies whole runs between escapes. run marks the first character not yet copied: for a\nb
    // the text a is appended, then a line break, and run moves on to b.
    bool String(std::string& s) {
        if (!Eat('"')) return false;
        const char* run = p;
        for (;;) {
            if (p >= end) return false;
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                s.append(run, p);
                ++p;
                return true;
            }
            if (c < 0x20 || c >= 0x7f) return false;
            if (c != '\\') {
                ++p;
                continue;
            }
            s.append(run, p);
            if (++p >= end) return false;
            switch (*p) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            default: return false; // \u and anything else
            }
            run = ++p;
        }
    }
};

bool Digits(JsonCursor& c) {
    if (c.p >= c.end || *c.p < '0' || *c.p > '9') return false;
    while (c.p < c.end && *c.p >= '0' && *c.p <= '9') ++c.p;
    return true;
}

} // namespace

// Scans the extent of the number first and converts it afterwards. A leading zero stands alone, so
// 012 yields 0 and leaves 12 unread, which the caller then finds where a comma or an end should
// be.
bool JsonCursor::ReadNumber(Number& n) {
    const char* s = p;
    const bool minus = Eat('-');
    if (!Eat('0') && !Digits(*this)) return false;
    bool integer = true;
    if (Eat('.')) {
        integer = false;
        if (!Digits(*this)) return false;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (!Digits(*this)) return false;
    }
    // An integer too large for its type falls through to the double: 18446744073709551615 is still
    // Unsigned, one more becomes Float.
    if (integer && !minus) {
        const auto r = std::from_chars(s, p, n.u);
        if (r.ec == std::errc() && r.ptr == p) {
            n.kind = Number::Unsigned;
            n.d = static_cast<double>(n.u);
            return true;
        }
    } else if (integer) {
        const auto r = std::from_chars(s, p, n.i);
        if (r.ec == std::errc() && r.ptr == p) {
            n.kind = Number::Signed;
            n.d = static_cast<double>(n.i); // "-0" is the integer 0, not the float -0
            return true;
        }
    }
    n.kind = Number::Float;
    // A value such as 1e999 is out of range and gives false.
    const auto r = std::from_chars(s, p, n.d);
    return r.ec == std::errc() && r.ptr == p;
}

Json ParseJson(std::string_view text) {
    Json j;
    if (PlainReader(text).Read(j)) return j;
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace tv
