#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/minigames/MiniGame.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace tv { class Texture; }
class Unit;

// The wrench game: fetch the right wrench from the cabinet and turn the bolt out.
class ToolScrew : public tv::Component {
    TV_COMPONENT(ToolScrew)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::RaycastHit mHit;
    float mAngle = 0.0f;
    float mAngleComplete = 720.0f;
    tv::Vec3 mCenter{0.0f};
    tv::Vec2 mBegin{0.0f};
    tv::Vec2 mEnd{0.0f};
    bool mUnscrew = false;
    tv::Vec3 mCameraPosition{0.0f};
    tv::Quat mCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    tv::Ref<tv::SceneObject> mWrenchSet;       // placeholder of the flat wrench
    tv::Ref<tv::SceneObject> mWrenchSocketSet; // placeholder of the socket wrench
    tv::Ref<tv::SceneObject> mPivot;
    tv::Ref<tv::SceneObject> mWrench;          // the flat wrench, one child per toolbox set
    tv::Ref<tv::SceneObject> mWrenchSocket;    // the socket wrench, likewise
    tv::Ref<tv::SceneObject> mWrenchNumber;    // the size sign
    tv::Ref<Unit> mUnit;
    std::shared_ptr<tv::Texture> mNumberNormal_6, mNumberNormal_8, mNumberNormal_10, mNumberNormal_12,
        mNumberNormal_14;
    std::shared_ptr<tv::Texture> mNumberSocket_11, mNumberSocket_13, mNumberSocket_15, mNumberSocket_17,
        mNumberSocket_19;
    // From Show to Hide, also while the cabinet is open.
    bool mOpen = false;

    void Awake() override;
    void Update() override;

    void Show(Unit* unit);
    void ShowWrench(bool correct);
    void ShowWithWrench(int wrench);
    void ShowedInfoWrenchNotCorrect();
    void Hide();
    void Hide(bool detached);
    void Done();

    // The turn goal of a toolbox set; `current` for a set outside 1..3.
    static float AngleCompleteFor(int toolboxSet, float current);
    // Degrees of the counter-clockwise part of a pointer move around the centre (0 when clockwise).
    static float CounterClockwiseAngle(const tv::Vec2& begin, const tv::Vec2& end);

private:
    std::shared_ptr<tv::Texture> NumberOf(int wrench) const;
    int PartWrench() const;
    MiniGame::View mView;
    tv::Quat mStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpToolScrew();
