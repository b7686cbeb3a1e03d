#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {
namespace {
struct PrefsState {
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};
PrefsState& S() {
    static PrefsState s;
    return s;
}
void Flush() {
    auto& s = S();
    if (s.path.empty()) return;
    Files::WriteAtomic(s.path, s.values.dump(1));
}
} // namespace

void Prefs::Open(const std::string& path) {
    auto& s = S();
    s.path = path;
    s.values = nlohmann::json::object();
    if (auto text = Files::ReadAll(path)) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object()) s.values = std::move(j);
        else Log::Warning("Preferences file damaged, starting empty: " + path);
    }
}

void Prefs::Close() {
    S().path.clear();
    S().values = nlohmann::json::object();
}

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
    if (it == v.end() || !it->is_number_integer()) return def;
    // A whole number beyond an int is no int of ours.
    if (it->is_number_unsigned()) {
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

std::string Prefs::DumpJson() { return S().values.dump(); }

} // namespace tv
