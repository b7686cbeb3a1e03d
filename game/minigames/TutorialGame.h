#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

#include <string>

enum class TranslateState : int;

// What a dump shows of a game tutorial.
struct TutorialGameState {
    bool mActive = false;
    int mState = -1;
    std::string mContinue;
};

// The pieces every game tutorial's steps are made of (the message box, the arrow, the bars).
namespace TutorialSteps {
// Step 0 of every game tutorial, after the game's own gate is closed: no top-bar control, no back
// button, the coin button greyed, the first text shown at (0, -50).
void Begin(TranslateState first);
// The end: gives back what step 0 took, leaving to a game's own top-bar lock what it holds.
void End();
void Text(TranslateState info, TranslateState next);
void Show();
void Hide();
// Moves the box by (x, y) from its place at the bottom of the screen.
void At(float x, float y);
// The flat arrow under the repair side panel (0), the top bar (1) or top-bar button n (2 + n).
void Arrow(int parent, float x, float y, float angle);
// The flat arrow pointing down at a scene object on the screen (the middle of its collider).
void ArrowAt(tv::SceneObject* target);
void ArrowOff();
// The interactable flag of the repair side panel's coin button.
void CoinButton(bool state);
bool PointerDown();
void TapSound();
} // namespace TutorialSteps

// The machine the six game tutorials share. T names its object (its type name) and gives its done flag
// (Done), whether its game is open (GameOpen), the game's input gate (Gate), the steps (Step) and
// what its end adds (Finish). A second start of an unfinished tutorial starts it again from the
// beginning on the same object.
template <class T>
class TutorialGameComponent;

template <class T>
class TutorialGame {
public:
    static inline bool mActive = false;
    static inline int mState = -1;
    static inline std::string mContinue;
    static inline std::string mNext;
    static inline float mTimeStart = 0.0f;
    static inline bool mTimer = false;
    static inline float mWaitTime = 0.0f;

    static constexpr float kStartDelay = 0.1f;

    // Starts the tutorial unless it was done before.
    static void Start() {
        if (T::Done()) return;
        ResetSteps();
        if (!Object()) {
            tv::Scene* scene = tv::SceneManager::ActiveScene();
            if (!scene) return;
            tv::SceneObject* o = scene->CreateRoot(T::kName);
            o->AddComponent<TutorialGameComponent<T>>();
        }
        mActive = true;
    }

    // Posts a named event; kept only when it is the one the current step waits for.
    static void SetNext(const std::string& data) {
        if (data == mContinue) mNext = data;
    }

    static void SetData() {
        mContinue.clear();
        T::Step(mState);
    }

    static void PanelLeftRepair(bool state) { TutorialSteps::CoinButton(state); }

    static void CompleteTutorial() {
        T::Finish();
        TutorialSteps::End();
        T::Done() = true;
        Close();
    }

    // The game closed before the tutorial began: nothing of it is left behind.
    static void Abort() {
        if (!mActive || mState != -1) return;
        Close();
    }

    // The game went with its scene: the tutorial ends unfinished and starts again next time.
    static void Stop() {
        if (!mActive) return;
        Close();
        ResetSteps();
    }

    static TutorialGameState State() { return {mActive, mState, mContinue}; }

    // Back to the values at class initialisation (tests).
    static void Reset() {
        ResetSteps();
        mActive = false;
    }

    // The per-frame step of the tutorial's object.
    static void Tick();

protected:
    static void Await(const char* event) { mContinue = event; }

private:
    friend class TutorialGameComponent<T>;
    static tv::SceneObject* Object() {
        tv::SceneObject* o = tv::SceneManager::Find(std::string("/") + T::kName);
        return o && !o->IsDestroyed() && o->template GetComponent<TutorialGameComponent<T>>() ? o : nullptr;
    }

    static void ResetSteps() {
        mState = -1;
        mContinue.clear();
        mNext.clear();
        mTimeStart = 0.0f;
        mTimer = false;
        mWaitTime = 0.0f;
    }

    static void Close() {
        if (tv::SceneObject* o = Object()) tv::SceneObject::Destroy(o);
        mActive = false;
        mTimer = false;
        mContinue.clear();
        mNext.clear();
    }
};

template <class T>
void TutorialGame<T>::Tick() {
    if (!mActive) return;
    if (mState == -1) {
        mTimeStart += tv::Time::deltaTime;
        if (mTimeStart < kStartDelay) return;
        if (!T::GameOpen()) {
            Close();
            return;
        }
        mState = 0;
        SetData();
        return;
    }
    if (!mContinue.empty() && mNext == mContinue) {
        if (mContinue == "InputDown") TutorialSteps::TapSound();
        mNext.clear();
        ++mState;
        SetData();
    } else if (TutorialSteps::PointerDown()) {
        SetNext("InputDown");
    }
    if (mTimer) {
        mWaitTime -= tv::Time::deltaTime;
        if (mWaitTime < 0.0f) SetNext("TimeOff");
    }
}

// The object of a running game tutorial, named as its class; it survives scene loads.
template <class T>
class TutorialGameComponent : public tv::Component {
public:
    static constexpr const char* kTypeName = T::kName;
    const char* TypeName() const override { return T::kName; }
    void Awake() override { tv::SceneManager::DontDestroyOnLoad(gameObject()); }
    void Update() override { TutorialGame<T>::Tick(); }
};
