/*
 * Connects the game with the Java side: calls go out by method name through Bridge, and waiting
 * answers are handed out by DeliverAnswers on each Update. Static fields hold the last known rank
 * connection, paths and ad state, while the component on a persistent root object gives answers a
 * target. The game hears of changes through handlers, of which each event holds one; leaderboard,
 * score and achievement requests go to GPAchiv instead of Bridge.
 */
#include "game/platform/Bridge.h"

#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/platform/GamesService.h"

namespace {
VessaNative::EventVessaNative gOnActivate;
VessaNative::EventVessaNative gOnRankConnected;
VessaNative::EventVessaNative gOnRankConnectionChange;
VessaNative::EventVessaNative gOnAchievementsLoaded;
tv::Ref<tv::SceneObject> gObject;
// Says that the carrying object was created; it outlives scene changes, so later Init calls take
// the short path.
bool gMade = false;

void Raise(const VessaNative::EventVessaNative& evt) {
    if (evt) evt();
}

} // namespace

std::string VessaNative::mInternalPath;
std::string VessaNative::mExternalmPath;
std::string VessaNative::mAdInterstitial;
bool VessaNative::mAdLoaded = false;
RankConnectionState VessaNative::mRankConnection = RankConnectionState::Disconnected;

const char* ToString(RankConnectionState state) { return RankConnectionName(state); }

// The first successful call creates the carrying object; later calls just repeat the change event
// for the current handler.
void VessaNative::Init() {
    if (!gMade) {
        SetConnection(RankConnectionState::Disconnected);
        auto* scene = tv::SceneManager::ActiveScene();
        if (!scene) {
            tv::Log::Warning("VessaNative: no scene to carry the bridge");
            return;
        }
        // Set after the scene check, so a call without a scene can be repeated later.
        gMade = true;
        // DeliverAnswers looks up targets by object name, so answers must be addressed to this
        // one.
        auto* obj = scene->CreateRoot("VessaNative");
        gObject = obj;
        obj->AddComponent<VessaNative>();
        return;
    }
    // The workshop is back after a ride: the Java side still holds its connection, so the state
    // stays as the bridge last heard it and the new rank page is told.
    Raise(gOnRankConnectionChange);
}

// Setting a handler replaces the earlier one, and an empty one silences the event.
void VessaNative::SetEventActivate(EventVessaNative evt) { gOnActivate = std::move(evt); }
void VessaNative::SetEventRankConnected(EventVessaNative evt) { gOnRankConnected = std::move(evt); }
void VessaNative::SetEventRankConnectionChange(EventVessaNative evt) { gOnRankConnectionChange = std::move(evt); }
void VessaNative::SetEventAchievementsLoaded(EventVessaNative evt) { gOnAchievementsLoaded = std::move(evt); }

// Raises the event even if the state is unchanged, which Start relies on to inform the current
// handler.
void VessaNative::SetConnection(RankConnectionState connection) {
    mRankConnection = connection;
    Raise(gOnRankConnectionChange);
}

bool VessaNative::IsRankConnected() { return mRankConnection == RankConnectionState::Connected; }
void VessaNative::RankConnect() { mRankConnection = RankConnectionState::Connected; }

void VessaNative::RankDisconnect() {
    // Read before the state is cleared, or Disconect would be told false even for a live
    // connection.
    const bool held = IsRankConnected();
    SetConnection(RankConnectionState::Disconnected);
    GPAchiv::instance.Disconect(held);
}

void VessaNative::ShowLeaderboard() { GPAchiv::instance.ShowLeaderboard(); }
void VessaNative::ShowAchievements() { GPAchiv::instance.ShowAchivments(); }
void VessaNative::SubmitScore(int score) { GPAchiv::instance.sendScore(score); }
void VessaNative::SetAchievement(const std::string& id, int value) { GPAchiv::instance.ReportAchivment(id, value); }
// Progress of one count: accepted and without effect; the service hears of it when it has loaded the
// achievements (the hub) and of a trophy at its pop-up.
void VessaNative::SubmitAchievement(const std::string&, int) {}
void VessaNative::SubmitAchievements() {}

void VessaNative::AdInterstitialInit() { Bridge("AdInterstitialInit", {mAdInterstitial}); }

void VessaNative::AdInterstitialShow() {
    if (!mAdLoaded) return;
    // One loaded ad allows one show; the flag returns with the next InterstitialLoaded answer.
    mAdLoaded = false;
    Bridge("AdInterstitialShow", {});
}

void VessaNative::Bridge(const std::string& methodName, const std::vector<std::string>& args) {
    if (!tv::Services::Java().Call(methodName, args))
        tv::Log::Warning("VessaNative: no Java side for " + methodName);
}

// Drains the waiting answers. Each is offered to JavaSide::Deliver first; if that declines, the
// object it names must exist and carry a VessaNative, or the answer is logged and dropped.
void VessaNative::DeliverAnswers() {
    for (auto& a : tv::JavaSide::TakeAnswers()) {
        // The phone build's services take the answers to their own names.
        if (tv::JavaSide::Deliver(a)) continue;
        tv::SceneObject* obj = tv::SceneManager::Find(a.object);
        VessaNative* target = obj && !obj->IsDestroyed() ? obj->GetComponent<VessaNative>() : nullptr;
        if (!target) {
            tv::Log::Info("VessaNative: answer " + a.method + " dropped, no object " + a.object);
            continue;
        }
        // Null tells the handler that the answer had no text, which differs from an empty text.
        const std::string* text = a.hasText ? &a.text : nullptr;
        if (a.method == "onAd") target->onAd(text);
        else if (a.method == "onRank") target->onRank(text);
        else if (a.method == "onInternalPath") target->onInternalPath(text);
        else if (a.method == "onExternalPath") target->onExternalPath(text);
        else if (a.method == "onGooglePlay") target->onGooglePlay(text);
        else if (a.method == "onGameCenter") target->onGameCenter(text);
        else if (a.method == "onMessage") target->onMessage(text);
        else tv::Log::Info("VessaNative: unknown answer " + a.method);
    }
}

void VessaNative::onAd(const std::string* data) {
    if (data && *data == "InterstitialLoaded") mAdLoaded = true;
}

void VessaNative::onRank(const std::string* data) {
    if (!data) return;
    if (*data == "Unavailable" || *data == "Disconnected") {
        SetConnection(RankConnectionState::Disconnected);
    } else if (*data == "Connected") {
        SetConnection(RankConnectionState::Connected);
        // Raised after the state is set, so a handler asking IsRankConnected gets true.
        Raise(gOnRankConnected);
    } else if (*data == "AchievementsLoaded") {
        tv::Log::Info("AchievementsLoaded");
        Raise(gOnAchievementsLoaded);
    }
}

void VessaNative::onInternalPath(const std::string* data) {
    if (data) mInternalPath = *data;
}
void VessaNative::onExternalPath(const std::string* data) {
    if (data) mExternalmPath = *data;
}
void VessaNative::onGooglePlay(const std::string*) {}
void VessaNative::onGameCenter(const std::string*) {}
void VessaNative::onMessage(const std::string*) {}

void VessaNative::Awake() { tv::SceneManager::DontDestroyOnLoad(gameObject()); }

void VessaNative::Start() {
    // Init set the state one frame ago; a sign-in may have connected since, and that stays.
    SetConnection(mRankConnection);
    Raise(gOnActivate);
}

void VessaNative::Update() { DeliverAnswers(); }

// Returns the bridge to its state before Init. The object is destroyed at once, and with gMade
// false the next Init builds a new one.
void VessaNative::Reset() {
    if (auto* obj = gObject.get()) tv::SceneObject::DestroyImmediate(obj);
    gObject = nullptr;
    gMade = false;
    gOnActivate = gOnRankConnected = gOnRankConnectionChange = gOnAchievementsLoaded = nullptr;
    mInternalPath.clear();
    mExternalmPath.clear();
    mAdInterstitial.clear();
    mAdLoaded = false;
    mRankConnection = RankConnectionState::Disconnected;
}
