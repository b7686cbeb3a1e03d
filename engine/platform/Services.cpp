#include "engine/platform/Services.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <deque>

namespace tv {
namespace {
struct State {
    std::vector<ServiceCall> calls;
    std::optional<int> ping;
    std::deque<AdResult> ads;
    bool signIn = true;
    Event<AdResult> adFinished;
    Event<bool> signInAnswered;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void PlatformServices::Record(const std::string& service, const std::string& method, std::vector<std::string> args) {
    std::string line = service + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    Log::Info("[platform] " + line + ")");
    S().calls.push_back({service, method, std::move(args)});
}

const std::vector<ServiceCall>& PlatformServices::Calls() { return S().calls; }
void PlatformServices::ClearCalls() { S().calls.clear(); }

nlohmann::json PlatformServices::DumpJson() {
    nlohmann::json calls = nlohmann::json::array();
    for (auto& c : S().calls) calls.push_back({{"service", c.service}, {"method", c.method}, {"args", c.args}});
    return {{"calls", calls}};
}

void PlatformServices::SetPingReply(std::optional<int> ms) { S().ping = ms; }
std::optional<int> PlatformServices::PingReply() { return S().ping; }
void PlatformServices::QueueAdResult(AdResult r) {
    S().ads.push_back(r);
    S().adFinished(r);
}
std::optional<AdResult> PlatformServices::TakeAdResult() {
    if (S().ads.empty()) return std::nullopt;
    auto r = S().ads.front();
    S().ads.pop_front();
    return r;
}
void PlatformServices::SetSignInResult(bool ok) {
    S().signIn = ok;
    S().signInAnswered(ok);
}
bool PlatformServices::SignInResult() { return S().signIn; }
Event<AdResult>& PlatformServices::AdFinished() { return S().adFinished; }
Event<bool>& PlatformServices::SignInAnswered() { return S().signInAnswered; }

Ping::Ping(std::string address) : mAddress(std::move(address)), mStart(Time::unscaledTime), mReply(S().ping) {
    PlatformServices::Record("Ping", "Start", {mAddress});
}

bool Ping::isDone() const { return mReply && (Time::unscaledTime - mStart) * 1000.0f >= static_cast<float>(*mReply); }
int Ping::time() const { return isDone() ? *mReply : -1; }

} // namespace tv
