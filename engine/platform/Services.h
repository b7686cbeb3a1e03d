#pragma once
// Stand-ins for the services that cannot exist on this machine: the phone's Java side, the ad
// network, the engine's ads service and the store's games service. Every call is logged and kept
// for `dump`; scripts decide the answers (`ad`, `ping`, `signin`).
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tv {

struct ServiceCall {
    std::string service;
    std::string method;
    std::vector<std::string> args;
};

enum class AdResult { Finished, Skipped, Failed };

class PlatformServices {
public:
    static void Record(const std::string& service, const std::string& method, std::vector<std::string> args = {});
    static const std::vector<ServiceCall>& Calls();
    static void ClearCalls();
    static nlohmann::json DumpJson();

    // Scripted answers.
    static void SetPingReply(std::optional<int> ms); // nullopt: pings never answer
    static std::optional<int> PingReply();
    static void QueueAdResult(AdResult r); // the next shown video/advert ends with this
    static std::optional<AdResult> TakeAdResult();
    static void SetSignInResult(bool ok);
    static bool SignInResult();

    // Raised when a script says how the advert being shown ended.
    static Event<AdResult>& AdFinished();
    static Event<bool>& SignInAnswered();
};

// A ping that answers after the scripted reply time, or never.
class Ping {
public:
    explicit Ping(std::string address);
    bool isDone() const;
    int time() const; // reply time in ms; -1 until done
    const std::string& address() const { return mAddress; }

private:
    std::string mAddress;
    float mStart;
    std::optional<int> mReply;
};

} // namespace tv
