#include "engine/platform/Services.h"

#include "engine/core/Log.h"

#include <optional>

namespace tv {
namespace {

const char* KindName(AdKind k) { return k == AdKind::Interstitial ? "Interstitial" : "RewardedVideo"; }

class StandInJavaSide final : public JavaSide {
public:
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        PlatformServices::Record("Java", method, args);
        return false;
    }
};

// Stand-in videos now waiting for their answer, over both ad stand-ins.
int gVideosWaiting = 0;

// Answers given while no video waited are nobody's: the next video waits for an answer of its own.
void DropAnswers() {
    while (PlatformServices::TakeAdResult()) Log::Info("Ad answer with no video waiting dropped");
}

// The answer just given (earlier ones were dropped as they came).
std::optional<AdResult> TakeAnswer() {
    std::optional<AdResult> last;
    while (auto r = PlatformServices::TakeAdResult()) last = r;
    return last;
}

// One video at a time of one stand-in: waits from its show to the next answer.
class WaitingVideo {
public:
    ~WaitingVideo() { Stop(); }
    bool waiting() const { return mWaiting; }
    void Start(const std::string& what) {
        DropAnswers();
        if (!mWaiting) ++gVideosWaiting;
        mWaiting = true;
        PlatformServices::SetPendingAd(what);
    }
    // The answer for this video, when it waits and one came.
    std::optional<AdResult> Answer() {
        if (!mWaiting) {
            if (gVideosWaiting == 0) DropAnswers();
            return std::nullopt;
        }
        auto r = TakeAnswer();
        if (r) {
            Stop();
            PlatformServices::SetPendingAd("");
        }
        return r;
    }

private:
    void Stop() {
        if (mWaiting) --gVideosWaiting;
        mWaiting = false;
    }
    bool mWaiting = false;
};

// Always has an ad; a shown rewarded video ends with the next answer the script gives,
// interstitials close at once.
class StandInAdNetwork final : public AdNetwork {
public:
    StandInAdNetwork() {
        mAnswer = PlatformServices::AdFinished().Add([this](AdResult) {
            if (auto r = mVideo.Answer()) mClosed(AdKind::RewardedVideo, *r);
        });
    }
    ~StandInAdNetwork() override { PlatformServices::AdFinished().Remove(mAnswer); }
    void Start() override { PlatformServices::Record("AdNetwork", "Start"); }
    void Cache(AdKind kind) override { PlatformServices::Record("AdNetwork", "Cache", {KindName(kind)}); }
    bool IsCached(AdKind) override { return true; }
    bool Show(AdKind kind) override {
        PlatformServices::Record("AdNetwork", "Show", {KindName(kind)});
        if (kind == AdKind::Interstitial) {
            mClosed(kind, AdResult::Finished);
            return true;
        }
        mVideo.Start("AdNetwork RewardedVideo");
        return true;
    }

private:
    int mAnswer = 0;
    WaitingVideo mVideo;
};

// Every placement is ready; a shown video ends with the next answer the script gives.
class StandInAdsService final : public AdsService {
public:
    StandInAdsService() {
        mAnswer = PlatformServices::AdFinished().Add([this](AdResult) {
            auto r = mVideo.Answer();
            if (!r) return;
            auto done = std::move(mPending);
            mPending = nullptr;
            if (done) done(*r);
        });
    }
    ~StandInAdsService() override { PlatformServices::AdFinished().Remove(mAnswer); }
    bool IsReady(const std::string&) override { return true; }
    void Show(const std::string& placement, std::function<void(AdResult)> onResult) override {
        PlatformServices::Record("AdsService", "Show", {placement});
        mPending = onResult ? std::move(onResult) : [](AdResult) {};
        mVideo.Start("AdsService " + placement);
    }

private:
    int mAnswer = 0;
    std::function<void(AdResult)> mPending;
    WaitingVideo mVideo;
};

// Sign-in answers as the script says (`signin ok|fail`, ok until told otherwise).
class StandInGamesService final : public GamesService {
public:
    void SignIn(std::function<void(bool)> onResult) override {
        PlatformServices::Record("GamesService", "SignIn");
        if (onResult) onResult(PlatformServices::SignInResult());
    }
    void SignOut() override { PlatformServices::Record("GamesService", "SignOut"); }
    void ReportAchievement(const std::string& id, double percent) override {
        PlatformServices::Record("GamesService", "ReportAchievement", {id, std::to_string(percent)});
    }
    void ReportScore(const std::string& leaderboard, long score) override {
        PlatformServices::Record("GamesService", "ReportScore", {leaderboard, std::to_string(score)});
    }
    void ShowAchievements() override { PlatformServices::Record("GamesService", "ShowAchievements"); }
    void ShowLeaderboard() override { PlatformServices::Record("GamesService", "ShowLeaderboard"); }
};

// The phone build talks to its Java side, and the ads and the games service through it; everything
// else stands in.
#ifdef TORVANE_PHONE
std::unique_ptr<JavaSide> MakeJavaSide() { return MakePhoneJavaSide(); }
std::unique_ptr<AdNetwork> MakeAds() { return MakeJavaAdNetwork(); }
std::unique_ptr<AdsService> MakeEngineAds() { return MakeJavaAdsService(); }
std::unique_ptr<GamesService> MakeGames() { return MakeJavaGamesService(); }
#else
std::unique_ptr<JavaSide> MakeJavaSide() { return std::make_unique<StandInJavaSide>(); }
std::unique_ptr<AdNetwork> MakeAds() { return std::make_unique<StandInAdNetwork>(); }
std::unique_ptr<AdsService> MakeEngineAds() { return std::make_unique<StandInAdsService>(); }
std::unique_ptr<GamesService> MakeGames() { return std::make_unique<StandInGamesService>(); }
#endif

struct InUse {
    std::unique_ptr<JavaSide> java;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<AdsService> engineAds;
    std::unique_ptr<GamesService> games;
};

InUse& U() {
    static InUse* u = new InUse(); // never destroyed: the stand-ins outlive every event they follow
    return *u;
}

} // namespace

JavaSide& Services::Java() {
    if (!U().java) U().java = MakeJavaSide();
    return *U().java;
}
AdNetwork& Services::Ads() {
    if (!U().ads) U().ads = MakeAds();
    return *U().ads;
}
AdsService& Services::EngineAds() {
    if (!U().engineAds) U().engineAds = MakeEngineAds();
    return *U().engineAds;
}
GamesService& Services::Games() {
    if (!U().games) U().games = MakeGames();
    return *U().games;
}

void Services::UseStandIns() {
    PlatformServices::SetPendingAd("");
    U().java = MakeJavaSide();
    U().ads = MakeAds();
    U().engineAds = MakeEngineAds();
    U().games = MakeGames();
}
void Services::Use(std::unique_ptr<JavaSide> java) { U().java = std::move(java); }
void Services::Use(std::unique_ptr<AdNetwork> ads) { U().ads = std::move(ads); }
void Services::Use(std::unique_ptr<AdsService> engineAds) { U().engineAds = std::move(engineAds); }
void Services::Use(std::unique_ptr<GamesService> games) { U().games = std::move(games); }

} // namespace tv
