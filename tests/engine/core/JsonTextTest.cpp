/*
 * Checks ParseJson against Json::parse, which serves as the reference: for each text both must
 * reject it, or both must give the same value. Same does the comparing, more strictly than the
 * library's own equality. A new case needs only its text, since the expected result is computed.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tv;

namespace {

// Equal down to the kind of every number and the sign of every zero.
bool Same(const Json& a, const Json& b) {
    // The library's == holds 1 and 1.0 equal; comparing types first tells integer, unsigned and
    // float apart.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes are equal here, so jt cannot run past its end while it advances with it.
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt)
            if (it.key() != jt.key() || !Same(*it, *jt)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Compares bits, because == would let 0.0 pass for -0.0 and hide a lost sign.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

TEST(ParseJson, GivesWhatTheFullReaderGives) {
    // 300 nested arrays, to test depth rather than content.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // Many numbers sit at a boundary: 18446744073709551615 is the largest unsigned 64-bit value,
    // and one more must become a float. 1e-400 underflows and is accepted, while 1e400 overflows
    // and is rejected.
    const std::string cases[] = {
        // the plain form and its numbers
        R"({"name": "Door", "pos": [1, -2, 0.5], "on": true, "off": false, "none": null, "children": [{}, []]})",
        "0", "-0", "-0.0", "1e2", "1E-2", "2.5e+3", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "1e-400", "123456789012345678901234567890",
        "999999999999999999", "-999999999999999999", "9999999999999999999", "-9999999999999999999", "0.0113",
        "-0.0021", "123456789012345.6", "1234567890123456.7", "4.35e-22", "9e22", "9e23", "1.5E+3", "0.1e-3", "-0e5",
        "[-01]", "[00]", "1e00000000001", "2.2250738585072011e-308", "0.30000000000000004",
        R"(" spaced \"quoted\" \\ \/ \b\f\n\r\t ")",
        R"({"a": 1, "a": 2})", " \t\r\n[1 , 2 ]\n ",
        // what takes the full path
        R"("\u00e9\ud83d\ude00")", "\"caf\xc3\xa9\"", "\xef\xbb\xbf{\"bom\": 1}", deep,
        // no JSON: discarded either way
        "", "   ", "{", "[1,]", "{\"a\" 1}", "01", "1.", ".5", "-", "1e", "+1", "tru", "nul", "[1] x",
        "\"\\u12\"", "\"\\ud800\"", "\"bad \\x escape\"", "\"tab\tinside\"", "\"\xff\"", "1e400", "[-1e999]",
        "{\"a\": [1, 2}", "NaN", "Infinity",
    };
    for (const std::string& text : cases) {
        // The false turns exceptions off, so bad text comes back as a discarded value that can be
        // compared.
        const Json want = Json::parse(text, nullptr, false);
        const Json got = ParseJson(text);
        EXPECT_EQ(got.is_discarded(), want.is_discarded()) << text;
        if (!want.is_discarded()) {
            EXPECT_TRUE(Same(got, want)) << text << "\n" << got.dump() << "\n" << want.dump();
        }
    }
}

} // namespace
