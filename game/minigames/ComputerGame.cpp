/*
 * Plays the meter game: each bar wanders to random heights while the player drags its slider so
 * that the slider's box covers the bar's top. Update runs UpdateParameter for each meter, which
 * moves the bar and has CheckParameter count points; at 100 a meter locks, and the last lock calls
 * Done, which reports the repair and closes through Hide. UpdateSlider then handles dragging and
 * colours. mTime and mPercentTime are shared by all meters, and a box collider's enabled flag
 * tells UpdateSlider whether its meter is still unlocked.
 */
#include "game/minigames/ComputerGame.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Player.h"
#include "game/frame/GameInput.h"
#include "game/minigames/TutorialComputer.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/Unit.h"
#include "game/ui/Interface.h"

namespace {

tv::Bounds BoxBounds(const tv::BoxCollider* c) {
    const tv::Vec3 h = c->size * 0.5f;
    return tv::Bounds::Transformed(c->transform().LocalToWorld(), c->center - h, c->center + h);
}

void Paint(tv::MeshRenderer* r, const tv::Color& c) {
    if (r)
        if (auto m = r->material()) m->color = c;
}

} // namespace

void ComputerGame::Awake() {
    Player::mComputer.Reset(this);
    mCameraPivot.Reset(gameObject());
    mNextHeight.fill(1.5f);
    mStabilized.fill(false);
    for (int i = 0; i < kMeters; ++i) {
        // Scene names count from 1 while the arrays count from 0: index 0 is Miernik1 with
        // Swiatlo1, Suwak1 and Lampka1.
        const std::string n = std::to_string(i + 1);
        mParameters[i].Reset(gameObject()->Find("Miernik" + n + "/Swiatlo" + n));
        tv::SceneObject* slider = gameObject()->Find("Miernik" + n + "/Suwak" + n);
        mSliders[i].Reset(slider);
        mColliders[i].Reset(slider ? slider->GetComponent<tv::BoxCollider>() : nullptr);
        mRenderers[i].Reset(slider ? slider->GetComponent<tv::MeshRenderer>() : nullptr);
        Paint(mRenderers[i].get(), tv::Color(1, 1, 1, 1));
        tv::SceneObject* lamp = gameObject()->Find("Miernik" + n + "/Lampka" + n);
        auto* lampRenderer = lamp ? lamp->GetComponent<tv::MeshRenderer>() : nullptr;
        mDiode[i] = lampRenderer ? lampRenderer->material() : nullptr;
        // Only a warning: without its bar or slider box a meter can't gain points, while a missing
        // lamp or slider renderer costs just the colours.
        if (!mParameters[i] || !mColliders[i] || !mRenderers[i] || !mDiode[i])
            tv::Log::Warning("Not found meter parts: Miernik" + n);
    }
    PanelLeftRepair::GameOf("C") = {
        [] { return Player::mComputer && Player::mComputer->IsOpen(); },
        [] {
            if (ComputerGame* game = Player::mComputer.get()) game->Done();
        }};
    gameObject()->SetActive(false);
}

void ComputerGame::OnDestroy() {
    if (Player::mComputer.get() == this) Player::mComputer.Reset();
}

bool ComputerGame::IsOpen() const { return enabled() && gameObject()->activeSelf(); }

void ComputerGame::Show(Unit* unit) {
    if (!Player::mCar) return;
    mUnit.Reset(unit);
    gameObject()->SetActive(true);
    SetEnabled(true);
    // Nothing of an earlier repair carries over: locks, holds and points start afresh.
    Reset();
    for (int i = 0; i < kMeters; ++i) {
        if (tv::SceneObject* s = mSliders[i].get()) s->transform().localPosition.y = minSlider;
        if (mDiode[i]) mDiode[i]->color = mRed;
        mPercent[i] = 0.0f;
        mOverlaps[i] = false;
    }
    mSelectedSlider.Reset();
    mCameraBack = MiniGame::SaveView();
    MiniGame::MoveCamera(mCameraPivot.get());
    MiniGame::SetProjection(true, 0.08f);
    Player::mMiniGame = true;
    MiniGame::ShowCar(false);
    MiniGame::SetWorkshop(false, false);
    MiniGame::OpenPanels("SetComputer", [] {
        if (ComputerGame* game = Player::mComputer.get()) game->Hide();
    });
    TutorialComputer::Start();
}

void ComputerGame::Update() {
    for (int p = 0; p < kMeters; ++p) {
        UpdateParameter(p);
        if (!IsOpen()) return;  // the last lock finished the game
    }
    UpdateSlider();
}

void ComputerGame::UpdateParameter(int p) {
    if (mStabilized[p]) return;
    tv::SceneObject* bar = mParameters[p].get();
    if (!bar) return;
    const float dt = tv::Time::deltaTime;
    const float target = mNextHeight[p];
    float h = bar->transform().localScale.y;
    // Far from its target a bar closes mSpeed * dt of the gap: at 0.02 s that is a tenth, so 1.5
    // heading for 4.0 becomes 1.75. Within 0.5 it jumps to the target and trembles around it by up
    // to 0.03 each frame.
    if (std::abs(h - target) > 0.5f) h = tv::math::Lerp(h, target, mSpeed * dt);
    else h = tv::Random::Range(target - 0.03f, target + 0.03f);
    bar->transform().localScale = tv::Vec3(1.0f, h, 1.0f);
    mOverlaps[p] = CheckParameter(p);
    // The last lock runs Hide and its Reset inside CheckParameter, before the result lands in
    // mOverlaps; the next Show clears that flag again.
    if (!IsOpen()) return;
    mTime += dt;
    // Each unlocked meter adds to the same clock, so with three of them it runs three times as
    // fast and a new height is drawn about every 0.67 s, for the meter whose turn crosses the
    // limit.
    if (mTime > mFrequency) {
        mTime = 0.0f;
        mNextHeight[p] = tv::Random::Range(1.5f, mMaxHeigh);
    }
}

// Returns whether the slider box holds the middle of the bar's top, and counts points while it
// does. Leaving the box costs nothing: the points gathered stay.
bool ComputerGame::CheckParameter(int p) {
    tv::SceneObject* bar = mParameters[p].get();
    tv::BoxCollider* collider = mColliders[p].get();
    auto* barRenderer = bar ? bar->GetComponent<tv::MeshRenderer>() : nullptr;
    if (!barRenderer || !collider) return false;
    const tv::Bounds b = barRenderer->bounds();
    mTopPoint = tv::Vec3(b.center.x, b.max().y, b.center.z);
    if (!BoxBounds(collider).Contains(mTopPoint)) return false;
    const float dt = tv::Time::deltaTime;
    mPercentTime += dt;
    // At 0.016 s a frame, a single covered meter gains a point every second frame, so 100 points
    // take about 3.2 s.
    if (mPercentTime > 0.02f) {
        mPercent[p] += 1.0f;
        mPercentTime = 0.0f;
        if (mDiode[p]) mDiode[p]->color = tv::Color::Lerp(mDiode[p]->color, mYellow, dt);
    }
    // Each meter stops at 100, so the sum can't pass 300: 100, 50 and 0 read as 150 of 300.
    if (auto* left = Interface::mPanelLeftRepair.get())
        left->UpdateProgress(mPercent[0] + mPercent[1] + mPercent[2], 300.0f);
    if (mPercent[p] >= 100.0f) {
        mStabilized[p] = true;
        if (mDiode[p]) mDiode[p]->color = tv::Color(0, 1, 0, 1);
        // UpdateSlider reads this flag as locked and blends to the fixed colour; Reset switches
        // the box on again.
        collider->SetEnabled(false);
        if (mStabilized[0] && mStabilized[1] && mStabilized[2]) {
            Done();
            if (TutorialComputer::mActive) TutorialComputer::SetNext("ComputerComplete");
        }
        mSelectedSlider.Reset();
    }
    return true;
}

// Gives -1 for null or an object that is no slider. The null test matters because a slider missing
// from the scene is a null entry and would match.
int ComputerGame::GetSliderId(const tv::SceneObject* slider) const {
    if (!slider) return -1;
    for (int i = 0; i < kMeters; ++i)
        if (mSliders[i].get() == slider) return i;
    return -1;
}

void ComputerGame::UpdateSlider() {
    if (!mCanUse || GameInput::GetOverUI()) return;
    if (GameInput::GetDown()) {
        tv::Camera* cam = tv::Camera::main();
        tv::RaycastHit hit;
        if (cam && tv::Physics::Raycast(cam->ScreenPointToRay(GameInput::GetPosition()), hit)) {
            const int id = GetSliderId(hit.gameObject());
            if (id >= 0) {
                mSelectedSlider.Reset(hit.gameObject());
                mHolding[id] = true;
            }
        }
    } else if (GameInput::IsDown() && GameInput::IsDeltaPosition() && mSelectedSlider) {
        tv::SceneObject* s = mSelectedSlider.get();
        // For a drag height of 0.02 the sum 0.035 is cut to maxSlider, 0.027.
        const float h = tv::math::Clamp(GameInput::GetDragPosition(&s->transform()).y + 0.015f, minSlider, maxSlider);
        s->transform().localPosition.y = h;
    } else if (GameInput::GetUp() && mSelectedSlider) {
        const int id = GetSliderId(mSelectedSlider.get());
        if (id >= 0) mHolding[id] = false;
        mSelectedSlider.Reset();
    }
    for (int i = 0; i < kMeters; ++i) {
        tv::MeshRenderer* r = mRenderers[i].get();
        tv::BoxCollider* c = mColliders[i].get();
        if (!r || !c) continue;
        if (c->enabled()) {
            // Covering the bar's top outranks being held, so a dragged slider shows when it is in
            // place.
            if (mOverlaps[i]) Paint(r, mOverlapsColor);
            else if (mHolding[i]) Paint(r, mSelectedColor);
            else Paint(r, tv::Color(1, 1, 1, 1));
        } else if (auto m = r->material()) {
            // Blends in over several frames: at 0.02 s each one closes a fifth of the remaining
            // gap.
            m->color = tv::Color::Lerp(m->color, mFixedColor, 10.0f * tv::Time::deltaTime);
        }
    }
}

void ComputerGame::Done() {
    if (!IsOpen()) return;  // once per opening
    // Both the last lock and the repair panel's callback end up here. The unit is kept in a local
    // because Hide clears mUnit.
    Unit* unit = mUnit.get();
    if (unit) unit->SetRepaired();
    Player::SetComputerRepair();
    if (unit) Player::SetRepaired(unit);
    Hide();
}

void ComputerGame::Hide() {
    TutorialComputer::Abort();
    Player::mMiniGame = false;
    MiniGame::ShowCar(true);
    MiniGame::RestoreView(mCameraBack);
    mCameraBack = MiniGame::View();
    MiniGame::SetWorkshop(false, true);
    MiniGame::ShowActivePanel();
    mUnit.Reset();
    SetEnabled(false);
    gameObject()->SetActive(false);
    Reset();
    MiniGame::SelectDetached();
    MiniGame::ClosePanels(false);
}

// Leaves points, lamp colours and slider heights as they are; Show sets those right after calling
// it.
void ComputerGame::Reset() {
    for (int i = 0; i < kMeters; ++i) {
        mStabilized[i] = false;
        if (tv::BoxCollider* c = mColliders[i].get()) c->SetEnabled(true);
        Paint(mRenderers[i].get(), tv::Color(1, 1, 1, 1));
        mHolding[i] = false;
        mOverlaps[i] = false;
    }
}

nlohmann::json DumpComputerGame() {
    ComputerGame* g = Player::mComputer.get();
    if (!g) return nullptr;
    nlohmann::json j;
    j["open"] = g->IsOpen();
    j["mCanUse"] = g->mCanUse;
    j["mUnit"] = g->mUnit ? nlohmann::json(g->mUnit->gameObject()->name) : nlohmann::json(nullptr);
    nlohmann::json bars = nlohmann::json::array(), sliders = nlohmann::json::array();
    for (int i = 0; i < ComputerGame::kMeters; ++i) {
        bars.push_back(g->mParameters[i] ? g->mParameters[i]->transform().localScale.y : 0.0f);
        sliders.push_back(g->mSliders[i] ? g->mSliders[i]->transform().localPosition.y : 0.0f);
    }
    j["mPercent"] = g->mPercent;
    j["mStabilized"] = g->mStabilized;
    j["mHolding"] = g->mHolding;
    j["mOverlaps"] = g->mOverlaps;
    j["mNextHeight"] = g->mNextHeight;
    j["heights"] = bars;
    j["sliders"] = sliders;
    j["selected"] = g->GetSliderId(g->mSelectedSlider.get());
    return j;
}
