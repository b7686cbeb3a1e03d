#pragma once
// The outside services the game calls: the phone's Java side, the ad network, the engine's ads
// service and the store's games service, each behind a small interface. The implementation is
// chosen at start; on this machine it is the stand-ins, which log every call, keep it for `dump`,
// and answer as scripts decide (`ad`, `ping`, `signin`).
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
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
enum class AdKind { Interstitial, RewardedVideo };

// An answer of the Java side: a method of a scene object, called by name with one text.
struct JavaAnswer {
    std::string object;
    std::string method;
    std::string text;
    bool hasText = true; // false: the Java side sent no text at all
};

// The phone's Java side: a method of the current activity, called by name with text arguments.
// The call returns at once; answers come later as callbacks.
class JavaSide {
public:
    virtual ~JavaSide() = default;
    // false when there is no Java side to take the call.
    virtual bool Call(const std::string& method, const std::vector<std::string>& args) = 0;

    // Answers may arrive on any thread; they wait here until the frame thread takes them.
    static void Post(JavaAnswer answer);
    static std::vector<JavaAnswer> TakeAnswers();

    // A receiver outside the scene for the answers to one object name (the phone build's services);
    // a later one for that name takes over. Listen gives the number that StopListening takes; the
    // receiver that took over stays. Deliver hands an answer to its receiver on the frame thread;
    // false when no receiver has that name.
    static int Listen(const std::string& object, std::function<void(const JavaAnswer&)> receiver);
    static void StopListening(int id);
    static bool Deliver(const JavaAnswer& answer);
};

// The interstitial and rewarded-video ad network, at its default location.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Start() = 0;
    virtual void Cache(AdKind kind) = 0;
    virtual bool IsCached(AdKind kind) = 0;
    // true when an ad of that kind was cached and now shows.
    virtual bool Show(AdKind kind) = 0;
    // A shown ad was closed; for a rewarded video, whether it was watched to the end.
    Event<AdKind, AdResult>& Closed() { return mClosed; }

protected:
    Event<AdKind, AdResult> mClosed;
};

// The engine's rewarded-video ads service, by placement.
class AdsService {
public:
    virtual ~AdsService() = default;
    virtual bool IsReady(const std::string& placement) = 0;
    // Shows the placement's video; the result arrives later, on the frame thread.
    virtual void Show(const std::string& placement, std::function<void(AdResult)> onResult) = 0;
};

// The store's games service.
class GamesService {
public:
    virtual ~GamesService() = default;
    // The answer arrives later, on the frame thread.
    virtual void SignIn(std::function<void(bool)> onResult) = 0;
    virtual void SignOut() = 0;
    virtual void ReportAchievement(const std::string& id, double percent) = 0;
    virtual void ReportScore(const std::string& leaderboard, long score) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard() = 0;
};

#ifdef TORVANE_PHONE
// The phone build's Java side, through JNI.
std::unique_ptr<JavaSide> MakePhoneJavaSide();
#endif
// The ad network, the engine's ads service and the games service of the phone build, spoken to
// through the Java side (engine/platform/JavaServices.cpp holds the protocol).
std::unique_ptr<AdNetwork> MakeJavaAdNetwork();
std::unique_ptr<AdsService> MakeJavaAdsService();
std::unique_ptr<GamesService> MakeJavaGamesService();

// The services in use. UseStandIns (the runner, at start) or Use* pick them; until then the
// stand-ins answer.
class Services {
public:
    static JavaSide& Java();
    static AdNetwork& Ads();
    static AdsService& EngineAds();
    static GamesService& Games();

    static void UseStandIns();
    static void Use(std::unique_ptr<JavaSide> java);
    static void Use(std::unique_ptr<AdNetwork> ads);
    static void Use(std::unique_ptr<AdsService> engineAds);
    static void Use(std::unique_ptr<GamesService> games);
};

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
    // The advert now showing and waiting for its answer ("AdsService rewardedVideo"); empty when none.
    static void SetPendingAd(std::string what);
    static const std::string& PendingAd();
    static std::optional<AdResult> TakeAdResult();
    static void SetSignInResult(bool ok);
    static bool SignInResult();

    // Raised when a script says how the advert being shown ended.
    static Event<AdResult>& AdFinished();
    static Event<bool>& SignInAnswered();

    // The identifiers of the outside services (ad units, trophies, leaderboard, app ids, the
    // ping address), read from Resources/Platform.json at the first look; a missing key reads empty.
    static bool LoadSettings(const std::string& path);
    static void ForgetSettings(); // the next look reads the file again
    static std::string Setting(const std::string& platform, const std::string& key);
    static std::string Setting(const std::string& platform, const std::string& group, const std::string& key);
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
