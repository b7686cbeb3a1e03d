/*
 * Holds the preferences as one JSON object in memory and rewrites the whole file after each
 * change. Open fills that object, either by parsing the file whole or, when that fails, by
 * salvaging it line by line; the getters then read memory only, and each setter or delete ends in
 * Flush. Flush alone decides whether the disk may be touched, using the path and flags that Open
 * and MarkDamaged set. Until Open gives a path, and again after Close, changes live in memory
 * only.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {
namespace {
constexpr int kKeepDamaged = 3;

struct PrefsState {
    std::string path;
    nlohmann::json values = nlohmann::json::object();
    // Describes the opening and stays set through later writes, while `damaged` is a pending order
    // that the next write clears.
    bool found = false;   // the file was damaged when opened
    bool damaged = false; // keep a copy before the file is next written over
    bool locked = false;  // there but unreadable: never written over
    bool lockLogged = false;
};
PrefsState& S() {
    static PrefsState s;
    return s;
}

// One entry a line, so damage to one line costs that entry only.
std::string Compose(const nlohmann::json& values) {
    // Salvage depends on this layout: braces on lines of their own and one entry between line
    // breaks. Line breaks inside a text are escaped by dump, so they cannot split an entry.
    std::string out = "{\n";
    size_t left = values.size();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // With the replace handler, a text holding invalid UTF-8 is written with replacement
        // characters; the default handler would throw in the middle of a save.
        out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ": ";
        out += it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The last entry takes no comma: with two entries `left` goes 2, 1, 0, giving ",\n" and
        // then "\n".
        out += --left > 0 ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

// A damaged byte inside a text: whatever is no valid UTF-8 or a control character becomes "?".
std::string Mend(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = p + line.size();
    while (p < end) {
        const unsigned char c = *p;
        // The lead byte tells how many continuation bytes must follow, 0 to 3; -1 marks a byte
        // that cannot start a character.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The length test comes before the loop below, so p[i] stays inside the line. 0xC0 and
        // 0xC1 could only start overlong forms.
        bool ok = extra >= 0 && end - p > extra && !(c < 0x80 && c < 0x20) && c != 0x7F && c != 0xC0 && c != 0xC1;
        for (int i = 1; ok && i <= extra; ++i) ok = (p[i] & 0xC0) == 0x80;
        if (!ok) {
            out += '?';
            // Only one byte is skipped, so good text after a broken lead byte survives: 'a', 0xE2,
            // 'b' becomes "a?b".
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(extra) + 1);
        p += extra + 1;
    }
    return out;
}

// The entries of a file that does not parse whole, line by line.
nlohmann::json Salvage(const std::string& text, int& lost) {
    nlohmann::json values = nlohmann::json::object();
    lost = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comma has to go because each line is parsed as an object of its own: `"a": 1,`
        // becomes `{"a": 1}`.
        while (!line.empty() && (line.back() == ',' || line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line == "{" || line == "}" || line == "{}") continue;
        auto entry = nlohmann::json::parse("{" + line + "}", nullptr, false);
        // Mending is tried only after the raw line fails, so an intact entry is never altered.
        if (!entry.is_object()) entry = nlohmann::json::parse("{" + Mend(line) + "}", nullptr, false);
        // A line must give exactly one entry to count; when a key appears twice, the later line
        // wins.
        if (entry.is_object() && entry.size() == 1) values.update(entry);
        else ++lost;
    }
    return values;
}

// Called after every change. The order matters: a locked file is left alone, and a pending copy is
// taken before the write replaces the damaged contents.
void Flush() {
    auto& s = S();
    if (s.path.empty()) return;
    if (s.locked) {
        if (!s.lockLogged) Log::Error("Preferences not saved: " + s.path + " exists but could not be read, so it is kept");
        s.lockLogged = true;
        return;
    }
    if (s.damaged) {
        if (Files::KeepAside(s.path, kKeepDamaged)) Log::Warning("Damaged preferences kept as " + Files::AsideName(s.path, 1));
        s.damaged = false;
    }
    Files::WriteAtomic(s.path, Compose(s.values));
}
} // namespace

void Prefs::Open(const std::string& path) {
    auto& s = S();
    s = PrefsState{};
    s.path = path;
    // A missing file returns here unlocked, so the first change can create it.
    if (!Files::Present(path)) return;
    auto text = Files::ReadAll(path);
    if (!text) {
        s.locked = true;
        Log::Error("Preferences cannot be read, kept as they are and not written over: " + path);
        return;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // Valid JSON that is no object, such as an array, counts as damaged too, and so does a file of
    // zero bytes.
    if (j.is_object()) {
        s.values = std::move(j);
        return;
    }
    int lost = 0;
    s.values = Salvage(*text, lost);
    s.found = true;
    Log::Warning("Preferences file damaged: " + std::to_string(s.values.size()) + " entries kept, " + std::to_string(lost) +
                 " line(s) unreadable: " + path);
    // At once: the copy is there whether or not this run writes the preferences.
    if (Files::KeepAside(path, kKeepDamaged)) Log::Warning("Damaged preferences kept as " + Files::AsideName(path, 1));
}

// Only sets the flag; the copy is made by the next Flush. Repeated calls before that write log one
// warning.
void Prefs::MarkDamaged(const std::string& why) {
    auto& s = S();
    if (s.path.empty()) return;
    if (!s.damaged) Log::Warning("Preferences damaged: " + why);
    s.damaged = true;
}

bool Prefs::IsDamaged() { return S().found; }

// Nothing needs saving here, since each change was already flushed when it was made.
void Prefs::Close() { S() = PrefsState{}; }

bool Prefs::HasKey(const std::string& key) { return S().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
    S().values.erase(key);
    Flush();
}

void Prefs::DeleteAll() {
    S().values = nlohmann::json::object();
    Flush();
}

int Prefs::GetInt(const std::string& key, int def) {
    auto& v = S().values;
    auto it = v.find(key);
    // Integers only: a stored 1.0 is a float and gives `def`.
    if (it == v.end() || !it->is_number_integer()) return def;
    // A whole number beyond an int is no int of ours.
    if (it->is_number_unsigned()) {
        // The parser stores whole numbers without a minus sign as unsigned, while SetInt stores
        // them signed, so both forms are range-checked. 3000000000 from a file gives `def`.
        const auto u = it->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : def;
    }
    const auto i = it->get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i) : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return def;
    const double d = it->get<double>();
    // The check precedes the cast because a double such as 1e300 does not fit a float. Whole
    // numbers are accepted here as well.
    return std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) {
    S().values[key] = value;
    Flush();
}

void Prefs::SetFloat(const std::string& key, float value) {
    S().values[key] = value;
    Flush();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    S().values[key] = value;
    Flush();
}

std::string Prefs::DumpJson() { return S().values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

} // namespace tv
