#pragma once
#include "game/platform/RankConnectionState.h"

#include <nlohmann/json.hpp>

#include <string>

// The store's games service: sign-in, the leaderboard, achievement progress and the service's own
// screens. The connection state is the bridge's (VessaNative); a sign-in and a disconnect drive it,
// and reports go out only while it is connected.
class GPAchiv {
public:
    static GPAchiv instance;

    bool IsConnected = false; // the last sign-in succeeded

    // At every start of the workshop scene: signs in again when the player chose so before.
    void Start();
    // Starts a sign-in; returns IsConnected as it is before the answer.
    bool ConnectToGP();
    // A sign-in was asked for and its answer has not come yet.
    bool IsSigningIn() const { return mSigningIn; }
    // To the leaderboard of the platform settings.
    void sendScore(int score);
    // value: progress in percent, 100 meaning complete.
    void ReportAchivment(const std::string& ID, int value);
    void ShowAchivments();
    void ShowLeaderboard();
    // Signs out: no automatic sign-in from now on and no reports until the player connects again.
    // held: the bridge was connected until now, so there is a session to end.
    void Disconect(bool held = false);

    // The state the rank buttons show: connecting while a sign-in runs, else the bridge's state.
    RankConnectionState ShownState() const;

    // Back to the state of a fresh run (tests).
    void Reset();
    nlohmann::json DumpJson() const;

    static constexpr const char* kAutoConnect = "autoconn";

private:
    void SetState(RankConnectionState state);
    void OnSignInAnswer(unsigned attempt, bool ok);
    unsigned mAttempt = 0; // answers of older sign-ins are dropped
    bool mSigningIn = false;
};
