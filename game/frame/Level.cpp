/*
 * Starts the workshop scene, reads the saved state in stages, counts whole seconds and writes the
 * state back. Awake fills the data tables, then Start launches two coroutines: one reads the save
 * files, the other sets up the tutorial, quality and platform services. Two static flags link
 * loading and saving: Save refuses until mLoaded is set, and OnDestroy skips its own save once
 * mQuitSaved says the quit has handled it. Update drives the boards once a second and the tasks,
 * bonus time and developer keys each frame.
 */
#include "game/frame/Level.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/Career.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Data.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelOrders.h"
#include "game/minigames/ToolData.h"
#include "game/minigames/Tutorial.h"
#include "game/platform/AdsGift.h"
#include "game/platform/GamesService.h"
#include "game/platform/Native.h"
#include "game/ui/PanelTest.h"
#include "game/workshop/SingleCar.h"
#include "game/texts/Localization.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

// Points that raise the level by one, even at the top of the range.
int PointsToNextLevel() {
    // One point past what is left of the step: a step of 500 with 120 points gives 381. The 64-bit
    // sum keeps the + 1 from overflowing when the step is INT_MAX, and the clamp brings the result
    // back into int, or to 0 when the points are already past the step.
    const int64_t need = static_cast<int64_t>(Player::mPointsLevelUpStep) - Player::mPointsLevelUp + 1;
    return static_cast<int>(std::clamp<int64_t>(need, 0, INT_MAX));
}

} // namespace

Level* Level::inst = nullptr;
float Level::mTimeProgress = 0.0f;
bool Level::mLoaded = false;
bool Level::mQuitSaved = false;

void Level::Awake() {
    inst = this;
    // Statics outlive the scene object, so a return to the workshop must clear these. A leftover
    // mLoaded would let Save run while the files are still being read.
    mLoaded = false;
    mQuitSaved = false;
    mTimeProgress = 0.0f;
    // The developer keys may have left the clock at 20 or 40 times speed.
    tv::Time::timeScale = 1.0f;
    Helper::SetRandomSeed();
    Player::Init();
    LicenceData::Init();
    ToolData::Init();
    BuildingData::Init();
    BuildingElementData::Init();
    AchievementData::Init();
    Career::Init();
    TaskData::Init();
    Localization::Init();
    Content::Init();
    CarData::Init();
    ServiceData::Init();
    Audio::Init();
}

void Level::Start() {
    // The frame-rate read-out is a developer aid.
    if (!Helper::IsEditor())
        if (tv::SceneObject* fps = tv::SceneManager::Find("/FPS")) fps->SetActive(false);
    Load();
    StartRoutine(Starter());
}

void Level::Load() {
    // The coroutine has to run on a live component, so a call without one does nothing.
    if (inst) inst->SL();
}

void Level::SL() { StartRoutine(SlowLoading()); }

// Reads one file per frame, so frames can still be drawn between the reads. A new state file needs
// its load here, before mLoaded is set, and its save in SaveFiles.
tv::Routine Level::SlowLoading() {
    co_await tv::NextFrame{};
    Player::Load();
    co_await tv::NextFrame{};
    Achievement::Load();
    co_await tv::NextFrame{};
    Career::Load();
    co_await tv::NextFrame{};
    TaskData::Load();
    co_await tv::NextFrame{};
    Task::Load();
    co_await tv::WaitSeconds{1.0f};
    Order::Load();
    // Set only after the last read; a pause or quit before this point writes nothing.
    mLoaded = true;
    co_await tv::NextFrame{};
    if (LoadScreen) LoadScreen->SetActive(false);
}

tv::Routine Level::Starter() {
    co_await tv::NextFrame{};
    Tutorial::Init();
    co_await tv::NextFrame{};
    Player::SetQuality();
    co_await tv::NextFrame{};
    Native::Init();
    GPAchiv::instance.Start();
}

bool Level::UpdateTime(float deltaTime) {
    // The remainder carries over: 0.7 plus 0.5 passes a second and keeps 0.2. A long step of 2.5
    // from zero passes one second and keeps 1.5, so the next call passes another.
    mTimeProgress += deltaTime;
    if (mTimeProgress < 1.0f) return false;
    mTimeProgress -= 1.0f;
    return true;
}

void Level::Update() {
    if (UpdateTime(tv::Time::deltaTime)) {
        // Stops at the top of the range, since overflowing a signed int is undefined.
        if (Player::mTime < INT_MAX) ++Player::mTime;
        PanelOrders::Tick();
        PanelAuctions::Tick();
        Native::AdUpdateTime();
    }
    Task::UpdateTime();
    Player::ShowInfo();
    // The lift may hold no job. UpdateBonusTime itself checks that a service is running and time
    // is left.
    if (OrderLift::mOrder) OrderLift::mOrder->UpdateBonusTime();
    DeveloperKeys();
}

void Level::DeveloperKeys() {
    if (Helper::IsDesktop() || Helper::IsEditor())
        if (SingleCar* car = Player::mCar.get(); car && tv::Input::GetKeyDown("f10")) car->ShowUnitsEngineWheelChassis();
    if (!Helper::IsEditor()) return;
    Ledger::Cause cause("developer", "key");
    if (tv::Input::GetKeyDown("z")) Player::SetCash(25000);
    if (tv::Input::GetKeyDown("l")) Player::SetPoints(PointsToNextLevel());
    // Written every frame in the editor, so letting go of the key restores normal speed. F1 wins
    // when both are held.
    if (tv::Input::GetKey("f1")) tv::Time::timeScale = 20.0f;
    else if (tv::Input::GetKey("f2")) tv::Time::timeScale = 40.0f;
    else tv::Time::timeScale = 1.0f;
    PanelTest::UpdateTestPanel();
}

// Gives the same cash and points as the "z" and "l" keys in one call, without their editor check.
void Level::cheat() {
    Ledger::Cause cause("developer", "panel");
    Player::SetCash(25000);
    Player::SetPoints(PointsToNextLevel());
    PanelTest::UpdateTestPanel();
}

void Level::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without a quit call, so this can be the last chance to
    // save. Resuming saves nothing.
    if (paused) Save();
}

void Level::OnApplicationQuit() {
    Save();
    mQuitSaved = true;
}

void Level::OnDestroy() {
    // When a newer Level has already taken over inst, the old one must neither save nor clear the
    // pointer.
    if (inst != this) return;
    // The bike's parts go with the scene: a save made in the next one still writes the detached.
    if (OrderLift::mOrder) OrderLift::mOrder->KeepDetachedCodes();
    // The workshop is left for another scene: keep what happened since the last save.
    if (!mQuitSaved) Save();
    inst = nullptr;
    AdsGift::mRiding = true;
}

void Level::Save() {
    // Nothing is written while this flag is false. SaveFiles itself checks neither this nor
    // mLoaded, so calling it directly bypasses both.
    if (!Player::mTutorial) return;
    if (!mLoaded) {
        tv::Log::Info("Save skipped: the save files are still being read");
        return;
    }
    SaveFiles();
}

void Level::SaveFiles() {
    // One set: money and its statistic land together or not at all.
    Data::BeginSet();
    Player::Save();
    Achievement::Save();
    Career::Save();
    TaskData::Save();
    Task::Save();
    Order::Save();
    Data::CommitSet();
}

void Level::SetCamera(bool ortographic, float size) {
    // Without a main camera the call has no effect.
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return;
    cam->orthographic = ortographic;
    cam->orthographicSize = size;
}
