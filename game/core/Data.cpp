/*
 * Composes records into one delimited text, scrambles it with a key of one 16-bit unit and writes
 * it to disk, and runs the same path backwards to read. A writer calls Prepare, then AddGroup,
 * AddData and AddValue in file order, then Save, which closes the text and scrambles it through
 * Code. Load reads the bytes, has Decode restore the plain text and splits it at '|', '^' and ':'
 * into mGroups. Both directions work in the static mData, so Prepare or Load discards a text still
 * being composed. Damage is remembered per full path in sFiles, where Load and the checking
 * helpers set it and the next Save acts on it.
 */
#include "game/core/Data.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <system_error>

std::vector<DataGroup> Data::mGroups;
std::string Data::mData;
std::string Data::mPathLoad;

namespace {

// Returns a view into the caller's text, so that text must outlive the result; text of nothing but
// spaces gives an empty view.
std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits at every `sep`, dropping empty pieces.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The loop also runs with start equal to the size, which a trailing separator causes; that
    // round finds an empty piece, adds nothing and ends the loop. "|A|X" gives "A" and "X". The
    // pieces are views into `s`.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start) parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------- DataItem

std::string DataItem::GetName() const { return mData.empty() ? std::string() : mData[0]; }

// A record without even a name counts 0 values, not -1, so the index checks below reject every
// index for it.
int DataItem::GetCount() const { return mData.empty() ? 0 : static_cast<int>(mData.size()) - 1; }

std::string DataItem::GetString(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    // The 1 added steps over the name in element 0; the check above already keeps this inside the
    // list.
    return mData[static_cast<size_t>(index) + 1];
}

int DataItem::GetInt(int index) const { return GetInt(index, 0); }

int DataItem::GetInt(int index, int def) const {
    if (index < 0 || index >= GetCount()) return def;
    const std::string& text = mData[static_cast<size_t>(index) + 1];
    int value = 0;
    // `def` stands in only for a missing value. With def 5, index 2 of a two-value record gives 5,
    // while a present "abc" gives 0 and a log line.
    if (!Data::ParseInt(text, value)) {
        tv::Log::Warning("Bad whole number in record " + GetName() + ": " + text);
        return 0;
    }
    return value;
}

float DataItem::GetFloat(int index) const {
    if (index < 0 || index >= GetCount()) return 0.0f;
    const std::string& text = mData[static_cast<size_t>(index) + 1];
    float value = 0.0f;
    if (!Data::ParseFloat(text, value)) {
        tv::Log::Warning("Bad number in record " + GetName() + ": " + text);
        return 0.0f;
    }
    return value;
}

bool DataItem::GetBool(int index) const { return GetString(index) == "1"; }

void DataItem::GetValues(std::span<int> values) const {
    for (size_t j = 0; j < values.size(); ++j) values[j] = GetInt(static_cast<int>(j));
}

void DataItem::GetValues(std::vector<std::string>& values) const {
    for (size_t i = 1; i < mData.size(); ++i) values.push_back(mData[i]);
}

// ---------------------------------------------------------------- numbers

std::string Data::FormatInt(int value) {
    // The longest int, "-2147483648", takes 11 characters, so the conversion cannot run out of
    // room. No terminator is written; r.ptr marks the end.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, r.ptr);
}

std::string Data::FormatFloat(float value) {
    // Infinity and NaN would be written as words that ParseFloat refuses, so they are stored as a
    // number it can read back.
    if (!std::isfinite(value)) return "0";
    char buf[32];
    // Seven significant digits, trailing zeros dropped: 0.1 gives "0.1" and 12345678 gives
    // "1.234568e+07". ParseFloat accepts that exponent form.
    auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 7);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

bool Data::ParseInt(std::string_view text, int& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes no leading plus, so one is removed by hand. Without this check "+-5"
        // would then pass as -5.
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    if (s.empty()) return false;
    int value = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12a" stops early and "99999999999" is out of range. Both
    // fail and leave `out` as it was.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

bool Data::ParseFloat(std::string_view text, float& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        // The sign is taken off here and applied at the end, because from_chars accepts a minus
        // but no plus.
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 64) return false;
    // Only digits, one decimal point ("." or ","), and an exponent; no grouping.
    std::string buf;
    buf.reserve(s.size());
    int points = 0;
    for (char c : s) {
        if (c == ',' || c == '.') {
            // Comma and point count together, so "1,5" reads as 1.5 while "1,234.5" is refused
            // instead of being misread.
            if (++points > 1) return false;
            buf.push_back('.');
        } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-') {
            buf.push_back(c);
        } else {
            return false;
        }
    }
    // The sign is already gone, so another one here means text such as "--5"; a leading exponent
    // letter has no digits before it.
    if (buf.front() == 'e' || buf.front() == 'E' || buf.front() == '+' || buf.front() == '-') return false;
    float value = 0.0f;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// ---------------------------------------------------------------- UTF-8 / 16-bit units

namespace {

// Decodes UTF-8; each byte that starts no valid sequence becomes U+FFFD and, when `bad` is given,
// is marked there. False when any byte was bad.
bool DecodeUtf8(std::string_view text, std::u16string& out, std::vector<bool>* bad) {
    out.clear();
    out.reserve(text.size());
    // `bad` runs parallel to `out`, one flag for each 16-bit unit and so two for a surrogate pair.
    // Decode relies on this to index both with the same position.
    if (bad) {
        bad->clear();
        bad->reserve(text.size());
    }
    bool valid = true;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        uint32_t c = *p;
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            if (bad) bad->push_back(false);
            ++p;
            continue;
        }
        // `extra` stays 0 for a stray continuation byte or a lead byte of 0xF8 and up, which makes
        // the sequence fail below. `min` is the smallest code point that needs this length.
        int extra = 0;
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            c &= 0x1F; extra = 1; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F; extra = 2; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07; extra = 3; min = 0x10000;
        }
        // The lead byte and all its continuation bytes must fit in what is left, so a sequence cut
        // off at the end is not read past it.
        bool ok = extra > 0 && end - p > extra;
        for (int i = 1; ok && i <= extra; ++i) {
            const unsigned char b = p[i];
            if ((b & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (b & 0x3F);
        }
        // Refuses overlong forms, values beyond Unicode and encoded surrogates. The bytes C0 80
        // decode to 0, below the minimum of 0x80, so they fail and become two bad characters.
        if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // Skip one byte and go on, so one bad byte costs one character.
            valid = false;
            out.push_back(u'\uFFFD');
            if (bad) bad->push_back(true);
            ++p;
            continue;
        }
        p += extra + 1;
        if (c >= 0x10000) {
            // Code points above 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper
            // and lower ten bits give D83D and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            if (bad) bad->insert(bad->end(), 2, false);
        } else {
            out.push_back(static_cast<char16_t>(c));
            if (bad) bad->push_back(false);
        }
    }
    return valid;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

bool Data::Utf8ToUnits(std::string_view text, std::u16string& out) { return DecodeUtf8(text, out, nullptr); }

std::string Data::UnitsToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a high and a low unit into one code point, and the extra step of `i` passes
            // over the second half. D83D DE00 gives 0x1F600, written below as four bytes.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// ---------------------------------------------------------------- writing

void Data::Prepare() { mData.clear(); }

// The separator goes in front of the name, so a composed text starts with '|' and, once Save adds
// its last group, ends with "|X". Decode uses both ends to check the key. Names and values are not
// escaped, so they must not contain '|', '^' or ':'.
void Data::AddGroup(const std::string& name) {
    mData += '|';
    mData += name;
}

// The record belongs to the group added last, and values appended afterwards belong to this
// record. AddGroup("A") followed by AddData("b", 3) gives "|A^b:3".
void Data::AddData(const std::string& name) {
    mData += '^';
    mData += name;
}

void Data::AddData(const std::string& name, const std::string& value) {
    AddData(name);
    AddValue(value);
}
// Without the overloads for const char*, a string literal would choose the bool form, since
// pointer to bool ranks above the conversion to std::string. A null pointer is written as an empty
// value.
void Data::AddData(const std::string& name, const char* value) { AddData(name, std::string(value ? value : "")); }

void Data::AddData(const std::string& name, int value) {
    AddData(name);
    AddValue(value);
}

void Data::AddData(const std::string& name, int value1, int value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, int value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, const std::string& value1, int value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}
void Data::AddData(const std::string& name, const char* value1, int value2) {
    AddData(name, std::string(value1 ? value1 : ""), value2);
}

void Data::AddData(const std::string& name, const std::string& value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}
void Data::AddData(const std::string& name, const char* value1, bool value2) {
    AddData(name, std::string(value1 ? value1 : ""), value2);
}

void Data::AddData(const std::string& name, int value1, int value2, int value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}

void Data::AddData(const std::string& name, const std::string& value1, int value2, int value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}
void Data::AddData(const std::string& name, const char* value1, int value2, int value3) {
    AddData(name, std::string(value1 ? value1 : ""), value2, value3);
}

void Data::AddData(const std::string& name, float value) {
    AddData(name);
    // The value is appended by hand because AddValue has no float form; calling it with a float
    // would be ambiguous between int and bool.
    mData += ':';
    mData += FormatFloat(value);
}

void Data::AddData(const std::string& name, bool value) {
    AddData(name);
    AddValue(value);
}

void Data::AddData(const std::string& name, bool value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, bool value1, bool value2, bool value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}

void Data::AddData(const std::string& name, std::span<const int> values) {
    AddData(name);
    // An empty list leaves a record with just its name, which reads back with a count of 0.
    for (int v : values) AddValue(v);
}

void Data::AddData(const std::string& name, const std::vector<std::string>& values) {
    AddData(name);
    for (const auto& v : values) AddValue(v);
}

void Data::AddValue(int value) {
    mData += ':';
    mData += FormatInt(value);
}

void Data::AddValue(int value1, int value2) {
    AddValue(value1);
    AddValue(value2);
}

void Data::AddValue(bool value) {
    mData += ':';
    // These are the two texts that ReadBool accepts.
    mData += value ? '1' : '0';
}

void Data::AddValue(const std::string& value) {
    mData += ':';
    mData += value;
}
void Data::AddValue(const char* value) { AddValue(std::string(value ? value : "")); }

// ---------------------------------------------------------------- scramble

void Data::Code() { Code(tv::Random::Range(kKeyMin, kKeyMax + 1)); }

// Replaces mData with the key followed by each unit XORed with it. XOR undoes itself, so Decode
// applies the same step. With key 0x0100, 'X' (0x58) is stored as 0x0158.
void Data::Code(int key) {
    if (key < kKeyMin || key > kKeyMax) {
        tv::Log::Error("Bad scramble key, drawing another: " + std::to_string(key));
        key = tv::Random::Range(kKeyMin, kKeyMax + 1);
    }
    std::u16string units;
    if (!Utf8ToUnits(mData, units)) tv::Log::Warning("Save text is not valid UTF-8; bad bytes replaced");
    const auto k = static_cast<char16_t>(key);
    std::u16string out;
    out.reserve(units.size() + 1);
    out.push_back(k);
    // Keys up to 0x03FF change only the low ten bits, so a surrogate stays a surrogate of the same
    // kind and other units never turn into one. Pairs therefore survive the conversion to UTF-8
    // below; a larger key could break them.
    for (char16_t c : units) out.push_back(static_cast<char16_t>(c ^ k));
    mData = UnitsToUtf8(out);
}

namespace {

bool ReadableKey(char16_t k) { return !(k >= 0xD800 && k <= 0xDFFF) && k != 0xFEFF && k != 0xFFFE; }

} // namespace

bool Data::Decode() {
    if (mData.empty()) {
        // Sound by the format, yet the game never writes it: worth a copy before it is written over.
        MarkDamaged();
        return true;
    }
    std::u16string units;
    std::vector<bool> bad;
    if (!DecodeUtf8(mData, units, &bad)) Damaged("bytes that are not valid text");
    size_t first = 0;
    // mData is not empty, so there is at least one unit to look at. The key is then expected in
    // the unit after the mark.
    if (units[0] == 0xFEFF && !bad[0]) {
        Damaged("byte-order mark in front, skipped");
        first = 1;
    }
    const size_t n = units.size();
    if (n == first) {
        mData.clear();
        return true;
    }

    // Every text starts with a group and ends with the group "X": a key that gives neither was
    // damaged, and the end can give it back.
    auto good = [&](size_t i, char16_t k, char16_t c) { return i < n && !bad[i] && (units[i] ^ k) == c; };
    const char16_t k0 = units[first];
    const bool k0Readable = !bad[first] && ReadableKey(k0);
    bool tail = false;
    char16_t kt = 0;
    // Recovery from the end needs at least three units: the key, '|' and 'X'.
    if (n >= first + 3 && !bad[n - 1]) {
        // If the last character is 'X', XOR with it yields the key, and the unit before must then
        // decode to '|'. Final units 0x017C 0x0158 give 0x0158 ^ 0x58 = 0x0100, and 0x017C ^
        // 0x0100 = 0x7C, which is '|'.
        kt = static_cast<char16_t>(units[n - 1] ^ u'X');
        tail = ReadableKey(kt) && good(n - 2, kt, u'|');
    }
    char16_t key = 0;
    // The first unit is believed when nothing follows it, when the next unit decodes to '|', or
    // when the end yields the same key. The last case keeps a good key whose first separator was
    // damaged.
    if (k0Readable && (n == first + 1 || good(first + 1, k0, u'|') || (tail && kt == k0))) {
        key = k0;
    } else if (tail) {
        Damaged("key damaged, taken from the end of the file");
        key = kt;
    } else {
        Damaged("no key gives a save text, nothing read");
        mData.clear();
        return false;
    }

    std::u16string text;
    text.reserve(n - first);
    bool marks = false;
    for (size_t i = first + 1; i < n; ++i) {
        char16_t c = static_cast<char16_t>(units[i] ^ key);
        if (bad[i]) {
            // A bad unit must not be XORed: the result would look like an ordinary character and
            // hide the damage from Load.
            c = u'\uFFFD';
        } else if (IsHigh(c)) {
            if (i + 1 < n && !bad[i + 1] && IsLow(static_cast<char16_t>(units[i + 1] ^ key))) {
                text.push_back(c);
                // Both halves of a pair are taken together, so the low half never reaches the lone
                // surrogate test below.
                c = static_cast<char16_t>(units[++i] ^ key);
            } else {
                c = u'\uFFFD';
            }
        } else if (IsLow(c) || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            // No writer puts these into a save text.
            c = u'\uFFFD';
        }
        // A U+FFFD that was already in the saved text counts as well, because Load cannot tell it
        // from a damaged character.
        if (c == u'\uFFFD') marks = true;
        text.push_back(c);
    }
    // Bad bytes were already reported at the start of decoding, so this line is logged just when
    // all bytes were valid but the characters were not.
    if (marks && std::find(bad.begin(), bad.end(), true) == bad.end()) Damaged("characters that no save holds");
    mData = UnitsToUtf8(text);
    return true;
}

// ---------------------------------------------------------------- files

std::string Data::GetPath() {
    // Read every time: the runner's --data-dir and the tests set the folder after start.
    mPathLoad = tv::Application::persistentDataPath;
    // The fallback must come before the next line, since back() on an empty string is undefined.
    if (mPathLoad.empty()) mPathLoad = "./";
    if (mPathLoad.back() != '/') mPathLoad += '/';
    return mPathLoad;
}

namespace {

constexpr std::string_view kMark = "\xEF\xBF\xBD"; // U+FFFD

// What is known about one save path. `damaged` describes the last read, `locked` makes Save refuse
// the path, `lockLogged` limits that refusal to one log line, and `logged` holds the unknown names
// already reported.
struct FileState {
    bool damaged = false;
    bool locked = false;
    bool lockLogged = false;
    std::set<std::string> logged;
};

// By full path: tests and --data-dir change the folder while the process runs.
std::map<std::string, FileState> sFiles;
// Full path of the file named in the last Load, set even when that load fails. It is empty until
// the first Load, and the damage helpers then do nothing.
std::string sCurrent;
std::string sCurrentName;
// Holds a set from BeginSet until CommitSet; while it is null, Save writes on its own.
std::unique_ptr<tv::FileSet> sSet;
std::set<std::string> sRecovered;

// Once per folder and process, before its first file is read or written: a save cut short by a
// kill is finished, and what it left half-written goes.
void Recover(const std::string& folder) {
    if (sRecovered.insert(folder).second) tv::FileSet::Recover(folder);
}

} // namespace

bool Data::FileExists(const std::string& filename) { return tv::Files::Exists(GetPath() + filename); }

bool Data::IsDamaged(const std::string& filename) {
    // Looks up without operator[], so asking about a file never read adds no entry.
    auto it = sFiles.find(GetPath() + filename);
    return it != sFiles.end() && it->second.damaged;
}

void Data::MarkDamaged() {
    if (!sCurrent.empty()) sFiles[sCurrent].damaged = true;
}

void Data::Damaged(const std::string& what) {
    if (sCurrent.empty()) return;
    MarkDamaged();
    tv::Log::Warning(sCurrentName + ": damaged: " + what);
}

void Data::UnknownGroup(const DataGroup& group) {
    // Load keeps the closing group in mGroups like any other, so readers that pass on every group
    // they do not handle will pass it here too.
    if (group.mName == "X" || sCurrent.empty()) return;
    FileState& state = sFiles[sCurrent];
    // The flag is set before the test for an earlier log line: each Load clears it, so a repeated
    // read must mark the file again even though it logs nothing new.
    state.damaged = true;
    // The leading '|' keeps group entries apart from the "group^record" entries of UnknownRecord
    // in the same set.
    if (state.logged.insert("|" + group.mName).second)
        tv::Log::Warning(sCurrentName + ": damaged: unknown group \"" + group.mName + "\" skipped");
}

void Data::UnknownRecord(const DataGroup& group, const DataItem& item) {
    if (sCurrent.empty()) return;
    FileState& state = sFiles[sCurrent];
    state.damaged = true;
    if (state.logged.insert(group.mName + "^" + item.GetName()).second)
        tv::Log::Warning(sCurrentName + ": damaged: unknown record \"" + item.GetName() + "\" in " + group.mName +
                         " skipped");
}

bool Data::CheckCount(const DataItem& item, int count) {
    if (item.GetCount() == count) return true;
    Damaged("record " + item.GetName() + " holds " + std::to_string(item.GetCount()) + " values, not " +
            std::to_string(count));
    return false;
}

bool Data::ReadInt(const DataItem& item, int index, int min, int max, int& out) {
    int value = 0;
    // On failure `out` is not touched, so a caller can put its default there first. Both limits
    // are allowed values: in 0..100, "100" passes and "101" marks the file damaged.
    if (index < item.GetCount() && ParseInt(item.GetString(index), value) && value >= min && value <= max) {
        out = value;
        return true;
    }
    Damaged("record " + item.GetName() + " value " + std::to_string(index) + " \"" + item.GetString(index) +
            "\" is no whole number in " + std::to_string(min) + ".." + std::to_string(max));
    return false;
}

bool Data::ReadFloat(const DataItem& item, int index, float min, float max, float& out) {
    float value = 0.0f;
    if (index < item.GetCount() && ParseFloat(item.GetString(index), value) && value >= min && value <= max) {
        out = value;
        return true;
    }
    Damaged("record " + item.GetName() + " value " + std::to_string(index) + " \"" + item.GetString(index) +
            "\" is no number in " + FormatFloat(min) + ".." + FormatFloat(max));
    return false;
}

bool Data::ReadBool(const DataItem& item, int index, bool& out) {
    const std::string text = item.GetString(index);
    // Stricter than GetBool, which silently takes anything other than "1" as false.
    if (index < item.GetCount() && (text == "0" || text == "1")) {
        out = text == "1";
        return true;
    }
    Damaged("record " + item.GetName() + " value " + std::to_string(index) + " \"" + text + "\" is not 0 or 1");
    return false;
}

void Data::BeginSet() {
    // Sets do not nest: one still open is aborted before the new one starts.
    if (sSet) sSet->Abort();
    const std::string folder = GetPath();
    Recover(folder);
    sSet = std::make_unique<tv::FileSet>(folder);
}

bool Data::CommitSet() {
    // With no set open there is nothing to rename, so this counts as success.
    if (!sSet) return true;
    // The set is moved out before the commit, so whatever the result, later Saves are outside any
    // set.
    auto set = std::move(sSet);
    return set->Commit();
}

bool Data::Save(const std::string& filename) {
    // The closing group must be in the text before scrambling. After this mData holds the
    // scrambled form, so the next file has to begin with Prepare.
    AddGroup("X");
    Code();
    const std::string path = GetPath() + filename;
    // GetPath has just refreshed mPathLoad, so this is the folder of `path`. Recovery has to come
    // before the file is touched.
    Recover(mPathLoad);
    FileState& state = sFiles[path];
    if (state.locked) {
        if (!state.lockLogged) tv::Log::Error("Not saved: " + filename + " exists but could not be read, so it is kept");
        state.lockLogged = true;
        return false;
    }
    if (state.damaged) {
        // The copy has to be made before the write below replaces the damaged bytes.
        if (tv::Files::KeepAside(path, kKeepDamaged))
            tv::Log::Warning("Damaged " + filename + " kept as " + filename + ".damaged");
        state.damaged = false;
    }
    const bool ok = sSet ? sSet->Write(path, mData) : tv::Files::WriteAtomic(path, mData);
    if (!ok) {
        tv::Log::Error("Save failed: " + filename);
        return false;
    }
    return true;
}

namespace {

bool Marked(std::string_view s) { return s.find(kMark) != std::string_view::npos; }

} // namespace

bool Data::Load(const std::string& filename) {
    Prepare();
    mGroups.clear();
    const std::string path = GetPath() + filename;
    Recover(mPathLoad);
    // Set before anything is read, so that damage reported by Decode and by later readers is
    // charged to this file.
    sCurrent = path;
    sCurrentName = filename;
    // Map entries do not move when others are added, so this reference stays valid while Decode
    // and Damaged look up the same entry.
    FileState& state = sFiles[path];
    state.damaged = false;
    // A missing file fails without a log line and without a lock, so the first Save can create it.
    if (!tv::Files::Present(path)) return false;
    auto bytes = tv::Files::ReadAll(path);
    if (!bytes) {
        if (!state.locked) tv::Log::Error("Load failed, cannot read " + filename + ": it will not be written over");
        // The file exists but its content is unknown, so Save must not replace it.
        state.locked = true;
        return false;
    }
    mData = std::move(*bytes);
    // Decode has already marked the file damaged on this path, so the next Save first keeps the
    // undecodable bytes aside.
    if (!Decode()) {
        tv::Log::Error("Load failed, nothing readable in " + filename);
        return false;
    }
    // A text cut short (or run on) past its closing group: its last record may be cut too.
    const std::string_view text(mData);
    const bool cut = !text.empty() && !(text.size() >= 2 && text.substr(text.size() - 2) == "|X");
    // When the text stops right after '|' or '^', the piece before that separator is complete and
    // can stay. "|A^b:1^" keeps b, while in "|A^b:1^c:2" the 2 may be the start of a longer
    // number, so c is dropped.
    const bool cutInside = cut && text.back() != '|' && text.back() != '^';
    if (cut) Damaged("cut short or run on at the end");
    // The pieces are views into mData, which must not change until the loop is done.
    const auto pieces = Split(mData, '|');
    for (size_t p = 0; p < pieces.size(); ++p) {
        const bool lastPiece = cutInside && p + 1 == pieces.size();
        auto parts = Split(pieces[p], '^');
        // A piece made up of '^' alone splits into nothing and has no group name.
        if (parts.empty()) continue;
        // With no record after it, the name itself is what was cut, and part of a name could pass
        // for another group.
        if (lastPiece && parts.size() == 1) {
            Damaged("last group name cut, dropped");
            continue;
        }
        if (Marked(parts[0])) {
            Damaged("unreadable group name, group of " + std::to_string(parts.size() - 1) + " records dropped");
            continue;
        }
        DataGroup group;
        group.mName = std::string(parts[0]);
        for (size_t i = 1; i < parts.size(); ++i) {
            // Without a ':' find gives npos, and substr then takes the whole record as its name.
            const std::string_view name = parts[i].substr(0, parts[i].find(':'));
            if (lastPiece && i + 1 == parts.size()) {
                Damaged("last record " + std::string(Marked(name) ? std::string_view() : name) + " cut, dropped");
                continue;
            }
            // One unreadable character costs the whole record, so readers never get a value that
            // is partly wrong.
            if (Marked(parts[i])) {
                Damaged("unreadable record " + (Marked(name) ? std::string("name") : std::string(name)) + " in " +
                        group.mName + " dropped");
                continue;
            }
            auto values = Split(parts[i], ':');
            if (values.empty()) continue;
            DataItem item;
            item.mData.reserve(values.size());
            // The first piece is the record's name, which puts it in element 0 where DataItem
            // expects it.
            for (auto v : values) item.mData.emplace_back(v);
            group.mItems.push_back(std::move(item));
        }
        // A group is kept even if all its records were dropped, so readers still see that it was
        // there.
        mGroups.push_back(std::move(group));
    }
    return true;
}

std::function<void()> Data::onSaveGame;

void Data::SaveGame() {
    // Calls a copy, so the callback may replace or clear onSaveGame while it runs. With nothing
    // installed the call does nothing.
    if (auto fn = onSaveGame) fn();
}
