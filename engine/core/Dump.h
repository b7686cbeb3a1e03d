#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace tv {

// Sections of the script driver's `dump`: each subsystem registers the key it owns.
class Dump {
public:
    using Provider = std::function<nlohmann::json()>;
    static void Register(const std::string& key, Provider provider);
    static void Unregister(const std::string& key);
    static nlohmann::json Collect();
};

} // namespace tv
