/*
 * Keeps one provider per key and calls them all on each Collect; registering a key again replaces
 * its provider.
 */
#include "engine/core/Dump.h"

#include <map>

namespace tv {
namespace {
// Built on first use, so registration works even during static initialisation.
std::map<std::string, Dump::Provider>& Providers() {
    static std::map<std::string, Dump::Provider> p;
    return p;
}
} // namespace

void Dump::Register(const std::string& key, Provider provider) { Providers()[key] = std::move(provider); }
void Dump::Unregister(const std::string& key) { Providers().erase(key); }

nlohmann::json Dump::Collect() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, p] : Providers()) j[k] = p();
    return j;
}

} // namespace tv
