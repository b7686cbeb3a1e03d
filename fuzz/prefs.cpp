// The preferences file (JSON): any bytes open as a store, every typed read answers, and what the
// store writes opens again as the same store.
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
    // A change writes the file at once; it opens again as the same store.
    tv::Prefs::SetInt("fuzz", 1);
    const std::string written = tv::Prefs::DumpJson();
    tv::Prefs::Open(path);
    Check(tv::Prefs::DumpJson() == written, "the written store opens the same", written);
    tv::Prefs::Close();
    return 0;
}
