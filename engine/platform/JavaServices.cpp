// The phone build's ad network, engine ads service and games service. Each call is a method of the
// activity, sent through the Java side as the bridge's calls are; each answer comes back as the
// bridge's do, addressed to the service's own name, and is checked before it changes anything.
//
//   calls (method: arguments)                      answers (object, method, text)
//   AdNetworkStart                                 "AdNetwork" "onAd" "Cached:<kind>", "Failed:<kind>",
//   AdNetworkCache: <kind>                                             "Closed:<kind>:<result>"
//   AdNetworkShow: <kind>
//   AdsServiceShow: <placement>                    "AdsService" "onReady" "<placement>:1" or ":0"
//                                                  "AdsService" "onResult" "<placement>:<result>"
//   GamesSignIn, GamesSignOut                      "GamesService" "onSignIn" "1" or "0"
//   GamesReportAchievement: <id>, <percent>
//   GamesReportScore: <leaderboard>, <score>
//   GamesShowAchievements, GamesShowLeaderboard
//
// <kind> is "Interstitial" or "RewardedVideo", <result> "Finished", "Skipped" or "Failed".
#include "engine/core/Log.h"
#include "engine/platform/Services.h"

#include <array>
#include <charconv>
#include <deque>
#include <map>
#include <optional>

namespace tv {
namespace {

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(':', start)) != std::string::npos; start = at + 1) out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

const char* KindText(AdKind k) { return k == AdKind::Interstitial ? "Interstitial" : "RewardedVideo"; }

std::optional<AdKind> KindOf(const std::string& s) {
    if (s == "Interstitial") return AdKind::Interstitial;
    if (s == "RewardedVideo") return AdKind::RewardedVideo;
    return std::nullopt;
}

std::optional<AdResult> ResultOf(const std::string& s) {
    if (s == "Finished") return AdResult::Finished;
    if (s == "Skipped") return AdResult::Skipped;
    if (s == "Failed") return AdResult::Failed;
    return std::nullopt;
}

bool Call(const std::string& method, const std::vector<std::string>& args = {}) {
    if (Services::Java().Call(method, args)) return true;
    Log::Warning("No Java side for " + method);
    return false;
}

void Ignored(const JavaAnswer& a) {
    Log::Info("Java answer " + a.object + "." + a.method + " \"" + a.text + "\" ignored");
}

// Listens to the answers of one name for as long as it lives.
class Listener {
public:
    Listener(const std::string& object, std::function<void(const JavaAnswer&)> receiver)
        : mId(JavaSide::Listen(object, std::move(receiver))) {}
    ~Listener() { JavaSide::StopListening(mId); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    int mId;
};

class JavaAdNetwork final : public AdNetwork {
public:
    void Start() override { Call("AdNetworkStart"); }
    void Cache(AdKind kind) override { Call("AdNetworkCache", {KindText(kind)}); }
    bool IsCached(AdKind kind) override { return mCached[Index(kind)]; }
    bool Show(AdKind kind) override {
        const size_t i = Index(kind);
        if (!mCached[i] || !Call("AdNetworkShow", {KindText(kind)})) return false;
        mCached[i] = false;
        mShowing[i] = true;
        return true;
    }

private:
    static size_t Index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }

    void OnAnswer(const JavaAnswer& a) {
        const auto f = Fields(a.text);
        const auto kind = a.method == "onAd" && f.size() >= 2 ? KindOf(f[1]) : std::nullopt;
        if (!kind) return Ignored(a);
        const size_t i = Index(*kind);
        if (f[0] == "Cached" && f.size() == 2) {
            mCached[i] = true;
        } else if (f[0] == "Failed" && f.size() == 2) {
            mCached[i] = false;
        } else if (const auto result = f.size() == 3 ? ResultOf(f[2]) : std::nullopt;
                   f[0] == "Closed" && result && mShowing[i]) {
            // Only an ad this network was asked to show can close.
            mShowing[i] = false;
            mClosed(*kind, *result);
        } else {
            Ignored(a);
        }
    }

    std::array<bool, 2> mCached{}, mShowing{};
    Listener mListener{"AdNetwork", [this](const JavaAnswer& a) { OnAnswer(a); }};
};

class JavaAdsService final : public AdsService {
public:
    bool IsReady(const std::string& placement) override {
        const auto it = mReady.find(placement);
        return it != mReady.end() && it->second;
    }
    void Show(const std::string& placement, std::function<void(AdResult)> onResult) override {
        // A video still waiting for its result is given up: no caller waits for ever.
        Answer(placement, AdResult::Failed);
        mReady[placement] = false;
        if (!Call("AdsServiceShow", {placement})) {
            if (onResult) onResult(AdResult::Failed);
            return;
        }
        mPending[placement] = onResult ? std::move(onResult) : [](AdResult) {};
    }

private:
    void Answer(const std::string& placement, AdResult result) {
        const auto it = mPending.find(placement);
        if (it == mPending.end()) return;
        auto done = std::move(it->second);
        mPending.erase(it);
        done(result);
    }

    void OnAnswer(const JavaAnswer& a) {
        const auto f = Fields(a.text);
        if (f.size() != 2 || f[0].empty()) return Ignored(a);
        if (a.method == "onReady" && (f[1] == "1" || f[1] == "0")) {
            mReady[f[0]] = f[1] == "1";
        } else if (const auto result = ResultOf(f[1]); a.method == "onResult" && result && mPending.count(f[0])) {
            Answer(f[0], *result);
        } else {
            Ignored(a);
        }
    }

    std::map<std::string, bool> mReady;
    std::map<std::string, std::function<void(AdResult)>> mPending;
    Listener mListener{"AdsService", [this](const JavaAnswer& a) { OnAnswer(a); }};
};

class JavaGamesService final : public GamesService {
public:
    void SignIn(std::function<void(bool)> onResult) override {
        if (!Call("GamesSignIn")) {
            if (onResult) onResult(false);
            return;
        }
        mSignIns.push_back(onResult ? std::move(onResult) : [](bool) {});
    }
    void SignOut() override { Call("GamesSignOut"); }
    void ReportAchievement(const std::string& id, double percent) override {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, percent);
        Call("GamesReportAchievement", {id, std::string(buf, r.ptr)});
    }
    void ReportScore(const std::string& leaderboard, long score) override {
        Call("GamesReportScore", {leaderboard, std::to_string(score)});
    }
    void ShowAchievements() override { Call("GamesShowAchievements"); }
    void ShowLeaderboard() override { Call("GamesShowLeaderboard"); }

private:
    void OnAnswer(const JavaAnswer& a) {
        if (a.method != "onSignIn" || (a.text != "1" && a.text != "0") || mSignIns.empty()) return Ignored(a);
        // Answers come in the order of the sign-ins.
        auto done = std::move(mSignIns.front());
        mSignIns.pop_front();
        done(a.text == "1");
    }

    std::deque<std::function<void(bool)>> mSignIns;
    Listener mListener{"GamesService", [this](const JavaAnswer& a) { OnAnswer(a); }};
};

} // namespace

std::unique_ptr<AdNetwork> MakeJavaAdNetwork() { return std::make_unique<JavaAdNetwork>(); }
std::unique_ptr<AdsService> MakeJavaAdsService() { return std::make_unique<JavaAdsService>(); }
std::unique_ptr<GamesService> MakeJavaGamesService() { return std::make_unique<JavaGamesService>(); }

} // namespace tv
