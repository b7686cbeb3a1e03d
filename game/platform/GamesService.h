#pragma once
#include "game/platform/RankConnectionState.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// The store's games service: sign-in, the leaderboard, achievement progress and the service's own
// screens. Reports go out only while signed in.
class GPAchiv {
public:
    static GPAchiv instance;

    bool IsConnected = false;
    RankConnectionState mState = RankConnectionState::Disconnected;
    std::string mLeaderboardId; // from the platform settings; empty on the desktop

    // Raised on a successful sign-in (the bridge marks itself connected).
    std::function<void()> onSignedIn;

    // At every start of the workshop scene: signs in again when the player chose so before.
    void Start();
    // Starts a sign-in; returns IsConnected as it is before the answer.
    bool ConnectToGP();
    void sendScore(int score);
    // value: progress in percent, 100 meaning complete.
    void ReportAchivment(const std::string& ID, int value);
    void ShowAchivments();
    void ShowLeaderboard();
    // Signs out: no automatic sign-in from now on and no reports until the player connects again.
    void Disconect();

    // Back to the state of a fresh run (tests).
    void Reset();
    nlohmann::json DumpJson() const;

    static constexpr const char* kAutoConnect = "autoconn";

private:
    void SetState(RankConnectionState state);
    void OnSignInAnswer(unsigned attempt, bool ok);
    unsigned mAttempt = 0; // answers of older sign-ins are dropped
};
