/*
 * Runs the sign-in to the games service and keeps the bridge's connection state and the rank
 * buttons in step with it. ConnectToGP opens an attempt and OnSignInAnswer closes it, updating the
 * bridge first and the buttons after. A counter ties each answer to its attempt, so a disconnect
 * or reset in between makes the answer void. Reports asked for while the bridge is not connected
 * are discarded, not queued.
 */
#include "game/platform/GamesService.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/PanelRank.h"

#include <algorithm>

GPAchiv GPAchiv::instance;

const char* RankConnectionName(RankConnectionState state) {
    switch (state) {
    case RankConnectionState::Connecting: return "Connecting";
    case RankConnectionState::Connected: return "Connected";
    case RankConnectionState::Disconnected: return "Disconnected";
    }
    return "Disconnected";
}

void GPAchiv::Start() {
    // A missing key or a stored 0 only refreshes the buttons; ConnectToGP stores the 1 and
    // Disconect the 0.
    if (tv::Prefs::HasKey(kAutoConnect) && tv::Prefs::GetInt(kAutoConnect) == 1) ConnectToGP();
    else SetState(ShownState());
}

bool GPAchiv::ConnectToGP() {
    const bool was = IsConnected;
    mSigningIn = true;
    // Shown before SignIn is called, because an answer that came at once would otherwise have its
    // result overwritten by "connecting".
    SetState(RankConnectionState::Connecting);
    tv::Prefs::SetInt(kAutoConnect, 1);
    // The callback keeps its own copy of the number. If attempt 1 is waiting and Disconect raises
    // the counter to 2, the answer for 1 no longer matches.
    const unsigned attempt = ++mAttempt;
    tv::Services::Games().SignIn([attempt](bool ok) { instance.OnSignInAnswer(attempt, ok); });
    return was;
}

void GPAchiv::OnSignInAnswer(unsigned attempt, bool ok) {
    if (attempt != mAttempt) {
        tv::Log::Info("GPAchiv: sign-in answer after a disconnect, dropped");
        return;
    }
    // Cleared before SetConnection raises its event: the handler asks ShownState, which would
    // still say connecting.
    mSigningIn = false;
    if (!ok) {
        tv::Log::Info("Authentication failed");
        IsConnected = false;
        // Not connected: the next activation does not take the connection as held either.
        Player::mRank = false;
        VessaNative::SetConnection(RankConnectionState::Disconnected);
        SetState(RankConnectionState::Disconnected);
        return;
    }
    tv::Log::Info("Authentication successful");
    tv::Log::Info("Username: player\nUser ID: local\nIsUnderage: false");
    IsConnected = true;
    Player::mRank = true;
    VessaNative::RankConnect();
    SetState(RankConnectionState::Connected);
}

void GPAchiv::sendScore(int score) {
    if (!VessaNative::IsRankConnected()) {
        tv::Log::Info("GPAchiv: not connected, score not sent");
        return;
    }
    const std::string platform = Helper::IsIphone() ? "iphone" : "android";
    tv::Services::Games().ReportScore(tv::PlatformServices::Setting(platform, "leaderboard"), score);
}

void GPAchiv::ReportAchivment(const std::string& ID, int value) {
    if (ID.empty()) return;
    if (!VessaNative::IsRankConnected()) {
        tv::Log::Info("GPAchiv: not connected, achievement " + ID + " not sent");
        return;
    }
    // Keeps the percentage in range: 130 is sent as 100 and -5 as 0.
    tv::Services::Games().ReportAchievement(ID, std::clamp(value, 0, 100));
}

void GPAchiv::ShowAchivments() { tv::Services::Games().ShowAchievements(); }
void GPAchiv::ShowLeaderboard() { tv::Services::Games().ShowLeaderboard(); }

void GPAchiv::Disconect(bool held) {
    tv::Prefs::SetInt(kAutoConnect, 0);
    ++mAttempt;
    mSigningIn = false;
    // Any one sign of a session is enough to end it; held covers a caller whose bridge state has
    // already changed.
    if (IsConnected || held || VessaNative::IsRankConnected()) tv::Services::Games().SignOut();
    IsConnected = false;
    if (VessaNative::IsRankConnected()) VessaNative::SetConnection(RankConnectionState::Disconnected);
    SetState(RankConnectionState::Disconnected);
}

RankConnectionState GPAchiv::ShownState() const {
    return mSigningIn ? RankConnectionState::Connecting : VessaNative::mRankConnection;
}

void GPAchiv::Reset() {
    IsConnected = false;
    mSigningIn = false;
    // Counted on rather than set to 0, since a restarted counter could give a new sign-in the
    // number of an old one still waiting.
    ++mAttempt;
}

void GPAchiv::SetState(RankConnectionState state) { PanelRank::SetState(state); }

nlohmann::json GPAchiv::DumpJson() const {
    nlohmann::json calls = nlohmann::json::array();
    for (const tv::ServiceCall& c : tv::PlatformServices::Calls())
        if (c.service == "GamesService") calls.push_back({{"method", c.method}, {"args", c.args}});
    // "shown" is what the buttons last got and can differ from "connection" during a sign-in;
    // "autoconn" is -1 when nothing was ever stored.
    return {{"connection", RankConnectionName(VessaNative::mRankConnection)},
            {"shown", RankConnectionName(PanelRank::mState)},
            {"signedIn", IsConnected},
            {"signingIn", mSigningIn},
            {"autoconn", tv::Prefs::HasKey(kAutoConnect) ? tv::Prefs::GetInt(kAutoConnect) : -1},
            {"calls", calls}};
}
