/*
 * Declares the computer game as one component that runs its meters side by side. Entry i of each
 * array belongs to meter i, so the arrays must keep the same length and order. Locks, holds and
 * points live here between frames, and Show starts them afresh.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "game/minigames/MiniGame.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>

class Unit;
namespace tv {
class BoxCollider;
class Material;
class MeshRenderer;
}

// The computer diagnosis game: hold each meter's bar top with its slider.
class ComputerGame : public tv::Component {
    TV_COMPONENT(ComputerGame)
public:
    template <class B>
    static void Reflect(B&) {}

    static constexpr int kMeters = 3;

    bool mCanUse = true;
    tv::Ref<Unit> mUnit;
    std::array<tv::Ref<tv::SceneObject>, kMeters> mParameters;
    std::array<tv::Ref<tv::SceneObject>, kMeters> mSliders;
    std::array<tv::Ref<tv::BoxCollider>, kMeters> mColliders;
    // True while the bar's top lies inside the slider box, as of the last check.
    std::array<bool, kMeters> mOverlaps{};
    std::array<bool, kMeters> mHolding{};
    std::array<tv::Ref<tv::MeshRenderer>, kMeters> mRenderers;
    std::array<std::shared_ptr<tv::Material>, kMeters> mDiode;
    // Points from 0 to 100; at 100 the meter locks.
    std::array<float, kMeters> mPercent{};
    tv::Ref<tv::SceneObject> mSelectedSlider;
    // Upper limit of the slider's local y; minSlider is the lower one and the starting place.
    float maxSlider = 0.027f;
    float minSlider = -0.043f;
    float mMaxHeigh = 4.32f;
    // Bar scale each meter is moving toward, redrawn from 1.5 to mMaxHeigh.
    std::array<float, kMeters> mNextHeight{1.5f, 1.5f, 1.5f};
    float mFrequency = 2.0f;
    float mSpeed = 5.0f;
    // Time since the last new height, summed over all unlocked meters.
    float mTime = 0.0f;
    // Time toward the next point, shared by all meters.
    float mPercentTime = 0.0f;
    tv::Vec3 mTopPoint{0.0f};
    // Locked meters, no longer moved or counted until Reset.
    std::array<bool, kMeters> mStabilized{};
    tv::Ref<tv::SceneObject> mCameraPivot;
    MiniGame::View mCameraBack;
    tv::Color mRed{80 / 255.0f, 0.0f, 0.0f, 1.0f};
    tv::Color mYellow{1.0f, 132 / 255.0f, 0.0f, 1.0f};
    tv::Color mSelectedColor{150 / 255.0f, 174 / 255.0f, 201 / 255.0f, 1.0f};
    tv::Color mOverlapsColor{1.0f, 251 / 255.0f, 126 / 255.0f, 1.0f};
    tv::Color mFixedColor{0.0f, 0.9f, 0.0f, 1.0f};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(Unit* unit);
    void Hide();
    void Done();

    // True from Show (or the developer launcher) until Hide.
    bool IsOpen() const;
    void UpdateParameter(int parameter);
    bool CheckParameter(int parameter);
    void UpdateSlider();
    int GetSliderId(const tv::SceneObject* slider) const;
    void UpdateColor(int) {}
    void Reset();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpComputerGame();
