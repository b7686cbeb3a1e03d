#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tv {
class RectTransform;
}

// The first-run tutorial: one client job and the career pages, a fixed script of steps. Static
// state plus one component on the object "Tutorial", which exists while the tutorial runs.
class Tutorial : public tv::Component {
    TV_COMPONENT(Tutorial)
public:
    template <class B>
    static void Reflect(B&) {}

    enum class TutorialState : int {
        Welcome = 0, MainInfo, Orders, Order, Accept, ServiceStart, SelectCar, AcceptStart,
        ServiceDescription, OpenDoorInfo, OpenDoor, SelectDashboardInfo, SelectDashboard, BackDashboard,
        SelectMaskInfo, SelectMask, BackMask, SelectChassisInfo, SelectChassis, BackChassis, WheelProblem,
        OrderInfo, CloseServicePanel, ServiceWheel, SelectWheel, SelectCorrectWheel, WheelDetach,
        WaitDetach, WheelDetached, WheelDetachedInfo, ReplaceInfo, SelectDestroyedWheel, ButtonReplace,
        ChooseWheelInfo, ChooseWheel, WheelRepaired, ServiceComplete, AcceptComplete, ServiceNext,
        ServiceImportant, Tasks, TasksCoins, BackTask, Statictics, BackStatictics, Auctions, Parking,
        Level, Privgarage, CompleteTutorial, TapToEnd
    };
    static constexpr int kLastState = static_cast<int>(TutorialState::TapToEnd);

    static tv::Ref<Tutorial> mTutorial;
    static bool mDoorEnabled;     // doors react to taps while the tutorial runs
    static bool mActive;          // the first-run tutorial runs
    static int mState;            // the current step; -1 while waiting to begin
    static std::string mContinue; // the event the current step waits for
    static std::string mNext;     // the awaited event, once posted
    static float mTimeStart;      // time spent waiting to begin
    static std::string mGroup;    // the group the current step asks to open ("S", "P", "K1" or "")
    static bool mTimer;           // the current step runs a timer
    static float mWaitTime;       // time left on it
    static TutorialState mNextState;
    static tv::Ref<tv::SceneObject> mTutorialArrow3D;

    void Awake() override;
    void Update() override;

    // Starts the first-run tutorial unless Player.mTutorial says it is finished.
    static void Init();
    // Posts a named event; kept only when it is the one the current step waits for.
    static void SetNext(const std::string& data);
    // Applies the content of step mNextState.
    static void SetData();
    static void CompleteTutorial();

    // Which top-bar controls work: the bar's own button, coins, then buttons 0 to 6.
    static void PanelTopState(bool statistics, bool coins, bool options, bool workshop, bool task, bool order,
                              bool auction, bool parking, bool service);
    static void PanelBottomState(bool back, bool home);
    static void PanelRight(bool back, bool detached, bool remove);
    static void PanelLeft(bool detach);
    static void PanelDetached(bool scroll, bool itemActive, bool cancel, bool coins);
    static void PanelService(bool btnCoins);
    static void PanelEnd(bool buttonOk);
    static void PanelStaticticsState(bool buttons);
    // The first wheel entry of the replacement list, made the only one that takes a tap.
    static tv::RectTransform* GetReplaceItem();
    static void EnableArrow3D(tv::Transform* parent, const tv::Vec3& localPos, const tv::Vec3& localRot,
                              const tv::Vec3& scale);
    static void DisableeArrow3D();

    // Back to the values at class initialisation (a new workshop scene, tests).
    static void Reset();

private:
    static void Advance();
};

// The first-run step and each game tutorial's state, for a dump.
nlohmann::json DumpTutorials();
// Every game tutorial that runs ends unfinished: its game has gone with the workshop scene.
void StopGameTutorials();
// The first-run tutorial or a game tutorial runs.
bool AnyTutorialRuns();
