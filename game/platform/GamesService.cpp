#include "game/platform/GamesService.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "game/core/Player.h"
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
    if (tv::Prefs::HasKey(kAutoConnect) && tv::Prefs::GetInt(kAutoConnect) == 1) ConnectToGP();
    else SetState(IsConnected ? RankConnectionState::Connected : RankConnectionState::Disconnected);
}

bool GPAchiv::ConnectToGP() {
    const bool was = IsConnected;
    SetState(RankConnectionState::Connecting);
    tv::Prefs::SetInt(kAutoConnect, 1);
    const unsigned attempt = ++mAttempt;
    tv::Services::Games().SignIn([attempt](bool ok) { instance.OnSignInAnswer(attempt, ok); });
    return was;
}

void GPAchiv::OnSignInAnswer(unsigned attempt, bool ok) {
    if (attempt != mAttempt) {
        tv::Log::Info("GPAchiv: sign-in answer after a disconnect, dropped");
        return;
    }
    if (!ok) {
        tv::Log::Info("Authentication failed");
        IsConnected = false;
        SetState(RankConnectionState::Disconnected);
        return;
    }
    tv::Log::Info("Authentication successful");
    tv::Log::Info("Username: player\nUser ID: local\nIsUnderage: false");
    IsConnected = true;
    Player::mRank = true;
    if (onSignedIn) onSignedIn();
    SetState(RankConnectionState::Connected);
}

void GPAchiv::sendScore(int score) {
    if (!IsConnected) {
        tv::Log::Info("GPAchiv: not signed in, score not sent");
        return;
    }
    tv::Services::Games().ReportScore(mLeaderboardId, score);
}

void GPAchiv::ReportAchivment(const std::string& ID, int value) {
    if (ID.empty()) return;
    if (!IsConnected) {
        tv::Log::Info("GPAchiv: not signed in, achievement " + ID + " not sent");
        return;
    }
    tv::Services::Games().ReportAchievement(ID, std::clamp(value, 0, 100));
}

void GPAchiv::ShowAchivments() { tv::Services::Games().ShowAchievements(); }
void GPAchiv::ShowLeaderboard() { tv::Services::Games().ShowLeaderboard(); }

void GPAchiv::Disconect() {
    tv::Prefs::SetInt(kAutoConnect, 0);
    ++mAttempt;
    if (IsConnected) tv::Services::Games().SignOut();
    IsConnected = false;
    SetState(RankConnectionState::Disconnected);
}

void GPAchiv::Reset() {
    IsConnected = false;
    mState = RankConnectionState::Disconnected;
    ++mAttempt;
    onSignedIn = nullptr;
}

void GPAchiv::SetState(RankConnectionState state) {
    mState = state;
    PanelRank::SetState(state);
}

nlohmann::json GPAchiv::DumpJson() const {
    nlohmann::json calls = nlohmann::json::array();
    for (const tv::ServiceCall& c : tv::PlatformServices::Calls())
        if (c.service == "GamesService") calls.push_back({{"method", c.method}, {"args", c.args}});
    return {{"connection", RankConnectionName(mState)},
            {"signedIn", IsConnected},
            {"autoconn", tv::Prefs::HasKey(kAutoConnect) ? tv::Prefs::GetInt(kAutoConnect) : -1},
            {"calls", calls}};
}
