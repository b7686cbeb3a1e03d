/*
 * Keeps the scripted answers and the call log of the outside services, carries Java answers from
 * other threads to the frame thread, and looks up service identifiers in a settings file. Java
 * answers are queued by Post, taken in a batch by TakeAnswers and handed by Deliver to the
 * receiver registered under their object name. Only that queue has a lock; the call log, scripted
 * state, receivers and settings are shared without one, so they belong to a single thread.
 */
#include "engine/platform/Services.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <deque>
#include <map>
#include <mutex>

namespace tv {
namespace {
struct State {
    std::vector<ServiceCall> calls;
    std::optional<int> ping;
    std::deque<AdResult> ads;
    bool signIn = true;
    Event<AdResult> adFinished;
    Event<bool> signInAnswered;
    nlohmann::json settings = nlohmann::json::object();
    bool settingsRead = false;
    std::string pendingAd;
};
// Kept apart from State because Post may run on any thread; the lock covers the queue and nothing
// else.
struct Answers {
    std::mutex lock;
    std::vector<JavaAnswer> queue;
};
Answers& A() {
    static Answers a;
    return a;
}
State& S() {
    static State s;
    return s;
}
} // namespace

// The log line is built before `args` is moved into the list. Two arguments "a" and "b" read as
// "service.method(a, b)".
void PlatformServices::Record(const std::string& service, const std::string& method, std::vector<std::string> args) {
    std::string line = service + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    Log::Info("[platform] " + line + ")");
    S().calls.push_back({service, method, std::move(args)});
}

// This is the live list, so a later Record or ClearCalls can invalidate references into it.
const std::vector<ServiceCall>& PlatformServices::Calls() { return S().calls; }
void PlatformServices::ClearCalls() { S().calls.clear(); }

nlohmann::json PlatformServices::DumpJson() {
    nlohmann::json calls = nlohmann::json::array();
    for (auto& c : S().calls) calls.push_back({{"service", c.service}, {"method", c.method}, {"args", c.args}});
    return {{"calls", calls}, {"pendingAd", S().pendingAd}};
}

void PlatformServices::SetPingReply(std::optional<int> ms) { S().ping = ms; }
std::optional<int> PlatformServices::PingReply() { return S().ping; }
// The result is queued before the event is raised, so a handler that calls TakeAdResult already
// finds it there.
void PlatformServices::QueueAdResult(AdResult r) {
    S().ads.push_back(r);
    S().adFinished(r);
}
void PlatformServices::SetPendingAd(std::string what) { S().pendingAd = std::move(what); }
const std::string& PlatformServices::PendingAd() { return S().pendingAd; }
// Takes the oldest result first; nullopt means that no script has decided yet.
std::optional<AdResult> PlatformServices::TakeAdResult() {
    if (S().ads.empty()) return std::nullopt;
    auto r = S().ads.front();
    S().ads.pop_front();
    return r;
}
// Stored before the event, so a handler reading SignInResult sees the new value.
void PlatformServices::SetSignInResult(bool ok) {
    S().signIn = ok;
    S().signInAnswered(ok);
}
bool PlatformServices::SignInResult() { return S().signIn; }
Event<AdResult>& PlatformServices::AdFinished() { return S().adFinished; }
Event<bool>& PlatformServices::SignInAnswered() { return S().signInAnswered; }

void JavaSide::Post(JavaAnswer answer) {
    std::lock_guard<std::mutex> hold(A().lock);
    A().queue.push_back(std::move(answer));
}

// Swapping empties the queue in one step and keeps the posting order. The lock is released on
// return, so handling an answer does not block Post, and answers posted meanwhile wait for the
// next call.
std::vector<JavaAnswer> JavaSide::TakeAnswers() {
    std::lock_guard<std::mutex> hold(A().lock);
    std::vector<JavaAnswer> out;
    out.swap(A().queue);
    return out;
}

namespace {
struct Receiver {
    int id;
    std::function<void(const JavaAnswer&)> fn;
};
std::map<std::string, Receiver>& Listeners() {
    static std::map<std::string, Receiver> l;
    return l;
}
} // namespace

// Numbers start at 1 and are not reused. If receiver 2 replaces receiver 1 under the same name,
// StopListening(1) then matches nothing and receiver 2 stays.
int JavaSide::Listen(const std::string& object, std::function<void(const JavaAnswer&)> receiver) {
    static int last = 0;
    Listeners()[object] = {++last, std::move(receiver)};
    return last;
}

void JavaSide::StopListening(int id) {
    std::erase_if(Listeners(), [id](const auto& entry) { return entry.second.id == id; });
}

bool JavaSide::Deliver(const JavaAnswer& answer) {
    auto it = Listeners().find(answer.object);
    if (it == Listeners().end() || !it->second.fn) return false;
    auto receiver = it->second.fn; // the receiver may stop listening while it runs
    receiver(answer);
    return true;
}

bool PlatformServices::LoadSettings(const std::string& path) {
    S().settings = nlohmann::json::object();
    // Set before the read, so a missing or broken file is tried once and not again at every
    // lookup; ForgetSettings allows another try.
    S().settingsRead = true;
    auto text = Files::ReadAll(path);
    if (!text) {
        Log::Warning("Platform settings not found: " + path);
        return false;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Platform settings unreadable: " + path);
        return false;
    }
    S().settings = std::move(j);
    return true;
}

void PlatformServices::ForgetSettings() {
    S().settings = nlohmann::json::object();
    S().settingsRead = false;
}

namespace {
// Reads the file at the first lookup, unless LoadSettings was already called with another path.
const nlohmann::json& Settings() {
    if (!S().settingsRead) PlatformServices::LoadSettings(Application::assetsPath + "Resources/Platform.json");
    return S().settings;
}

// Anything but a text, such as a number or a nested group, reads as empty, the same as a missing
// key.
std::string TextAt(const nlohmann::json& j, const std::string& key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

std::string PlatformServices::Setting(const std::string& platform, const std::string& key) {
    const auto& all = Settings();
    auto it = all.find(platform);
    return it == all.end() ? std::string() : TextAt(*it, key);
}

std::string PlatformServices::Setting(const std::string& platform, const std::string& group, const std::string& key) {
    const auto& all = Settings();
    auto it = all.find(platform);
    // The platform's value must be an object before it is searched for the group; TextAt makes the
    // same check on the group itself.
    if (it == all.end() || !it->is_object()) return {};
    auto g = it->find(group);
    return g == it->end() ? std::string() : TextAt(*g, key);
}

// The scripted reply is copied at the start, so a later SetPingReply affects new pings only.
Ping::Ping(std::string address) : mAddress(std::move(address)), mStart(Time::unscaledTime), mReply(S().ping) {
    PlatformServices::Record("Ping", "Start", {mAddress});
}

// The clock counts seconds and the reply milliseconds. With a reply of 250 and a start at 10.0,
// the ping is not done at 10.2 (200) but is at 10.25. Without a reply it is never done.
bool Ping::isDone() const { return mReply && (Time::unscaledTime - mStart) * 1000.0f >= static_cast<float>(*mReply); }
// Gives the scripted time, not the time that really passed, so the value does not depend on the
// frame in which it is asked.
int Ping::time() const { return isDone() ? *mReply : -1; }

} // namespace tv
