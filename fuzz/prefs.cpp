// The preferences file (JSON): any bytes open as a store; whatever could be read is in it (the
// whole file when it parses, else every line that is an entry on its own); a damaged file is kept
// aside byte for byte before it is written over; every typed read answers, and what the store
// writes opens again as the same store.
#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    fuzz::Clear();
    const std::string path = fuzz::Path("prefs.json");
    fuzz::Write("prefs.json", fuzz::Bytes(data, size));
    tv::Prefs::Open(path);
    const std::string dump = tv::Prefs::DumpJson();
    const auto store = nlohmann::json::parse(dump, nullptr, false);
    Check(store.is_object(), "the store is an object", dump);
    for (auto it = store.begin(); it != store.end(); ++it) {
        const std::string& key = it.key();
        Check(tv::Prefs::HasKey(key), "every stored key is there");
        const int i = tv::Prefs::GetInt(key, -7);
        const float f = tv::Prefs::GetFloat(key, -7.0f);
        const std::string s = tv::Prefs::GetString(key, "none");
        const double d = it->is_number() ? it->get<double>() : 0.0;
        if (!it->is_number_integer() || d < INT_MIN || d > INT_MAX)
            Check(i == -7, "a value that is no int reads as the default", it->dump());
        else
            Check(static_cast<double>(i) == d, "an int reads as stored", it->dump());
        if (!it->is_number() || !(std::fabs(d) <= FLT_MAX))
            Check(f == -7.0f, "a value that is no float reads as the default", it->dump());
        else
            Check(std::isfinite(f) && std::fabs(f - d) <= std::fabs(d) * 1e-6 + 1e-38, "a float reads as stored", it->dump());
        if (!it->is_string()) Check(s == "none", "a value that is no text reads as the default");
        else Check(s == it->get<std::string>(), "a text reads as stored");
    }
    // What could be read is kept.
    const std::string bytes(fuzz::Bytes(data, size));
    const auto whole = nlohmann::json::parse(bytes, nullptr, false);
    const bool damaged = !whole.is_object();
    Check(tv::Prefs::IsDamaged() == damaged, "a file that does not parse whole is damaged");
    if (!damaged) {
        Check(store == whole, "a sound file is read whole", dump);
    } else {
        nlohmann::json lines = nlohmann::json::object();
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            start = end + 1;
            while (!line.empty() && (line.back() == ',' || line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
                line.pop_back();
            const auto entry = nlohmann::json::parse("{" + line + "}", nullptr, false);
            if (entry.is_object() && entry.size() == 1) lines.update(entry);
        }
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            Check(store.contains(it.key()), "every readable line is kept", it.key());
            // A key on one line only has that line's value.
            const std::string quoted = nlohmann::json(it.key()).dump();
            if (bytes.find(quoted) == bytes.rfind(quoted))
                Check(store[it.key()] == *it, "a readable line keeps its value", it.key());
        }
    }
    // A damaged file was kept aside on opening. A change writes the file at once; it opens again as the same store.
    if (damaged) Check(fuzz::Read("prefs.json.damaged") == bytes, "the damaged file is kept aside");
    else Check(!tv::Files::Present(fuzz::Path("prefs.json.damaged")), "a sound file is not kept aside");
    tv::Prefs::SetInt("fuzz", 1);
    const std::string written = tv::Prefs::DumpJson();
    tv::Prefs::Open(path);
    Check(tv::Prefs::DumpJson() == written, "the written store opens the same", written);
    tv::Prefs::Close();
    return 0;
}
