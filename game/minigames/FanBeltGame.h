#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "game/minigames/MiniGame.h"

#include <nlohmann/json.hpp>

namespace tv { class Collider; }
class Unit;

// The fan-belt game: drag each roll onto its axle.
class FanBeltGame : public tv::Component {
    TV_COMPONENT(FanBeltGame)
public:
    template <class B>
    static void Reflect(B&) {}

    // The colour of the roll being dragged.
    static constexpr tv::Color kSelectedColor{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    // How far above the pointer's point a dragged roll floats.
    static constexpr float kLift = 0.05f;

    bool mCanUse = true;
    tv::Ref<Unit> mUnit;
    std::vector<tv::Ref<tv::Collider>> mAxes;
    std::vector<tv::Ref<tv::SceneObject>> mRolls;
    std::vector<tv::Vec3> mBasePositions;
    tv::Vec3 mBackPosition{0.0f};
    tv::Ref<tv::SceneObject> mSelectedRoll;
    tv::Ref<tv::SceneObject> mCameraPivot;
    // The camera as Show found it (pose and projection).
    MiniGame::View mCameraBack;
    tv::Ref<tv::SceneObject> mRollsHandler;
    tv::Ref<tv::SceneObject> mAxesHandler;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Show(Unit* unit);
    void Hide();
    void Done();
    // The drop of the picked roll: onto the first axle of its own that holds the roll's centre.
    bool CheckCorrect();
    // Between Show and Hide.
    bool IsOpen() const;

private:
    void Pick();
    void Drop();
    static void Paint(tv::SceneObject* roll, const tv::Color& color);
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpFanBeltGame();
