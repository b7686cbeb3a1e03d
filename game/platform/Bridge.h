#pragma once
#include "game/platform/RankConnectionState.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>
#include <vector>


const char* ToString(RankConnectionState state);

// The bridge to the phone's Java side and the keeper of the games-service connection state. The
// scene object "VessaNative" carries it across scene loads; its state is static.
class VessaNative : public tv::Component {
    TV_COMPONENT(VessaNative)
public:
    using EventVessaNative = std::function<void()>;

    static std::string mInternalPath;
    static std::string mExternalmPath;
    static std::string mAdInterstitial;
    static bool mAdLoaded;
    static RankConnectionState mRankConnection;

    static void Init();
    static void SetEventActivate(EventVessaNative evt);
    static void SetEventRankConnected(EventVessaNative evt);
    static void SetEventRankConnectionChange(EventVessaNative evt);
    static void SetEventAchievementsLoaded(EventVessaNative evt);

    static bool IsRankConnected();
    static void RankConnect();
    static void RankDisconnect();
    static void ShowLeaderboard();
    static void ShowAchievements();
    static void SubmitScore(int score);
    static void SetAchievement(const std::string& id, int value);
    static void SubmitAchievement(const std::string& id, int value);
    static void SubmitAchievements();
    static void AdInterstitialInit();
    static void AdInterstitialShow();
    static void Bridge(const std::string& methodName, const std::vector<std::string>& args);

    // Hands the Java side's waiting answers to the object they name; an answer to an object that
    // is not there is dropped with a log line.
    static void DeliverAnswers();

    // The Java side's callbacks; a missing text is nullptr.
    void onAd(const std::string* data);
    void onRank(const std::string* data);
    void onInternalPath(const std::string* data);
    void onExternalPath(const std::string* data);
    void onGooglePlay(const std::string* data);
    void onGameCenter(const std::string* data);
    void onMessage(const std::string* data);

    void Awake() override;
    void Start() override;
    void Update() override;

    // A new run: no object, no handlers, the start values (tests).
    static void Reset();

    // Stores the state and raises the connection-change event.
    static void SetConnection(RankConnectionState connection);
};
