/*
 * Reads touch and mouse through one set of calls. The static helpers can be polled at any time and
 * look at touch 0 or the left mouse button, while Update runs once a frame and raises the gesture
 * events: rotate, zoom, down, drag, then up. Update stores the pointer positions as its last step,
 * because the next frame's drag starts from them. Gesture baselines belong to the component,
 * whereas the events and mLastPosition are static and shared by all users.
 */
#include "game/frame/GameInput.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

#include <cmath>

// Used on the desktop only, where IsDeltaPosition compares the mouse with it and then overwrites
// it.
tv::Vec3 GameInput::mLastPosition{0.0f};
tv::Event<tv::Vec2, int> GameInput::PointerDown;
tv::Event<tv::Vec2, int> GameInput::PointerUp;
tv::Event<tv::Vec2, tv::Vec2, int> GameInput::PointerDrag;
tv::Event<float> GameInput::RotateGesture;
tv::Event<float> GameInput::ZoomGesture;

namespace {

using tv::Input;
using tv::TouchPhase;

bool Mobile() { return tv::Application::IsMobile(); }

bool HasTouch() { return Input::touchCount() > 0; }

// With no finger down this gives (0, 0), which is also a real screen position, so callers that
// care must check HasTouch first.
tv::Vec2 PointerScreen() {
    if (!Mobile()) return Input::mousePosition();
    return HasTouch() ? Input::GetTouch(0).position : tv::Vec2(0.0f);
}

// Signed shortest turn from one angle to another, -180..180.
float DeltaAngle(float from, float to) {
    // fmod keeps the sign of the difference, so two corrections follow. From 350 to 10 the
    // difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

} // namespace

// Returning false leaves the default key in place, for a value that isn't a string as well as for
// a key name the input system doesn't know.
bool GameInput::ReadKey(std::string& out, const tv::Json& j) {
    if (!j.is_string() || !Input::IsKnownKey(j.get<std::string>())) return false;
    out = j.get<std::string>();
    return true;
}

bool GameInput::GetDown() {
    if (!Mobile()) return Input::GetMouseButtonDown(0);
    return HasTouch() && Input::GetTouch(0).phase == TouchPhase::Began;
}

// On touch, the frame in which the finger lands counts for GetDown but not here.
bool GameInput::IsDown() {
    if (!Mobile()) return Input::GetMouseButton(0);
    if (!HasTouch()) return false;
    const TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Stationary || p == TouchPhase::Moved;
}

// On phones this is also true in every frame without a touch, so it means "not held" rather than a
// single release.
bool GameInput::GetUp() {
    if (!Mobile()) return Input::GetMouseButtonUp(0);
    if (!HasTouch()) return true;
    const TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

tv::Vec3 GameInput::GetPosition() { return tv::Vec3(PointerScreen(), 0.0f); }

bool GameInput::GetOverUI() {
    if (!Mobile()) return tv::UiSystem::IsPointerOverUI(tv::UiSystem::kMousePointer);
    if (!HasTouch()) return false;
    const tv::Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Canceled) return false;
    return tv::UiSystem::IsPointerOverUI(t.fingerId);
}

// Each desktop call moves the reference point, so a second call in the same frame reports no
// movement. Touch uses the finger's own delta and keeps no state here.
bool GameInput::IsDeltaPosition() {
    if (Mobile()) {
        if (!HasTouch()) return false;
        const tv::Vec2 d = Input::GetTouch(0).deltaPosition;
        return std::fabs(d.x) > FLOATZERO || std::fabs(d.y) > FLOATZERO;
    }
    const tv::Vec2 m = Input::mousePosition();
    const bool moved = std::fabs(m.x - mLastPosition.x) > FLOATZERO || std::fabs(m.y - mLastPosition.y) > FLOATZERO;
    mLastPosition = tv::Vec3(m, 0.0f);
    return moved;
}

// The argument counts only on the desktop; touch brings its own delta.
tv::Vec2 GameInput::GetDeltaPos(const tv::Vec3& previousPosition) {
    if (Mobile()) return HasTouch() ? FixedTouchDelta(Input::GetTouch(0)) : tv::Vec2(0.0f);
    return Input::mousePosition() - tv::Vec2(previousPosition);
}

tv::Vec2 GameInput::FixedTouchDelta(const tv::Touch& touch) {
    float factor = tv::Time::deltaTime / touch.deltaTime;
    // A zero touch time makes the quotient infinite or NaN, and a zero frame time makes it 0; in
    // those cases the raw movement is used. Otherwise 10 pixels over 0.02 s in a 0.01 s frame
    // scale by 0.5 to 5 pixels.
    if (factor == 0.0f || !std::isfinite(factor)) factor = 1.0f;
    return touch.deltaPosition * factor;
}

tv::Vec3 GameInput::GetDragPosition(tv::Transform* objToDrag) {
    tv::Camera* cam = tv::Camera::main();
    if (!cam || !objToDrag) return objToDrag ? objToDrag->position() : tv::Vec3(0.0f);
    tv::Vec3 screen = cam->WorldToScreenPoint(objToDrag->position());
    // Only x is replaced, so the object keeps its screen height and depth. Without a finger it
    // keeps its x too, instead of jumping to the left edge.
    if (!Mobile() || HasTouch()) screen.x = PointerScreen().x;
    return cam->ScreenToWorldPoint(screen);
}

tv::Vec3 GameInput::GetWorldPosition() {
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return tv::Vec3(0.0f);
    const tv::Vec2 p = PointerScreen();
    return cam->ScreenToWorldPoint(tv::Vec3(p.x, p.y, cam->transform().position().z));
}

float GameInput::Angle(const tv::Vec2& pos1, const tv::Vec2& pos2) {
    const tv::Vec2 d = pos2 - pos1;
    const float len = glm::length(d);
    if (len <= 0.0f) return 0.0f;
    // The clamp keeps rounding from pushing the cosine outside acos's domain. acos covers only 0
    // to 180, so directions pointing down are mirrored: for (0, -5) it gives 90, which becomes
    // 270.
    float a = glm::degrees(std::acos(glm::clamp(d.x / len, -1.0f, 1.0f)));
    if (d.y < 0.0f) a = 360.0f - a;
    return a >= 360.0f ? a - 360.0f : a;
}

void GameInput::Update() {
    const bool mobile = Mobile();
    const float dt = tv::Time::deltaTime;
    const int count = Input::touchCount();
    std::vector<tv::Touch> touches;
    if (mobile)
        for (int i = 0; i < count; ++i) touches.push_back(Input::GetTouch(i));

    // Rotate.
    if (!mobile) {
        float delta = 0.0f;
        // Left wins when both keys are held. At the default speed of 100, a 0.02 s frame turns by
        // 2 degrees. Desktop listeners are called every frame, with 0 when neither key is down.
        if (Input::GetKey(rotateLeftKey)) delta = -pcRotationSpeed * dt;
        else if (Input::GetKey(rotateRightKey)) delta = pcRotationSpeed * dt;
        if (RotateGesture.Count() > 0) RotateGesture(delta);
    } else if (touches.size() == 2 && RotateGesture.Count() > 0) {
        const tv::Touch& t1 = touches[0];
        const tv::Touch& t2 = touches[1];
        // A finger that has just landed only sets the starting angle. Without that, the first move
        // would be measured against the previous gesture and the view would jump.
        if (t1.phase == TouchPhase::Began || t2.phase == TouchPhase::Began) {
            previousAngle = Angle(t1.position, t2.position);
        } else if (t1.phase == TouchPhase::Moved || t2.phase == TouchPhase::Moved) {
            const float target = Angle(t1.position, t2.position);
            RotateGesture(DeltaAngle(previousAngle, target));
            previousAngle = target;
        }
    }

    // Zoom.
    if (!mobile) {
        if (ZoomGesture.Count() > 0) ZoomGesture(Input::mouseScrollDelta().y * pcZoomSpeed);
    } else if (touches.size() == 2 && ZoomGesture.Count() > 0) {
        const tv::Touch& t1 = touches[0];
        const tv::Touch& t2 = touches[1];
        if (t1.phase == TouchPhase::Began || t2.phase == TouchPhase::Began) {
            previousZoom = glm::distance(t1.position, t2.position);
        } else if (t1.phase == TouchPhase::Moved || t2.phase == TouchPhase::Moved) {
            const float distance = glm::distance(t1.position, t2.position);
            // Positive when the fingers move apart: from 200 to 230 pixels sends 30. The baseline
            // then advances, so listeners receive steps, not totals.
            ZoomGesture(distance - previousZoom);
            previousZoom = distance;
        }
    }

    // Pointer down.
    if (mobile) {
        for (const auto& t : touches)
            if (t.phase == TouchPhase::Began && PointerDown.Count() > 0) PointerDown(t.position, t.fingerId);
    } else if (Input::GetMouseButtonDown(0) && PointerDown.Count() > 0) {
        PointerDown(Input::mousePosition(), 0);
    }

    // Drag.
    if (mobile) {
        for (const auto& t : touches) {
            if (t.phase != TouchPhase::Moved) continue;
            auto it = prevTouchPositions.find(t.fingerId);
            // A finger with no stored position falls back to where its own delta says it came
            // from.
            const tv::Vec2 previous = it != prevTouchPositions.end() ? it->second : t.position - t.deltaPosition;
            if (PointerDrag.Count() > 0) PointerDrag(previous, t.position, t.fingerId);
        }
    } else if (Input::GetMouseButton(0)) {
        const tv::Vec2 previous = prevTouchPositions[0];
        const tv::Vec2 mouse = Input::mousePosition();
        if (mouse != previous && PointerDrag.Count() > 0) PointerDrag(previous, mouse, 0);
    }

    // Pointer up.
    if (mobile) {
        for (const auto& t : touches)
            if (t.phase == TouchPhase::Ended && PointerUp.Count() > 0) PointerUp(t.position, t.fingerId);
    } else if (Input::GetMouseButtonUp(0) && PointerUp.Count() > 0) {
        PointerUp(Input::mousePosition(), 0);
    }

    // Back key: ask whether to quit (only on key-down, never over an open dialog).
    if (Input::GetKeyDown("escape")) Interface::OnBackKey();

    // Positions at the end of this frame; fingers that are gone are forgotten.
    if (mobile) {
        // Rebuilding the map drops lifted fingers, so a reused finger id can't start a drag from
        // an old position.
        prevTouchPositions.clear();
        for (const auto& t : touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) prevTouchPositions[t.fingerId] = t.position;
    } else {
        prevTouchPositions[0] = Input::mousePosition();
    }
}

void GameInput::onYes() { tv::Application::Quit(); }

// Declining needs no action, but Reflect registers this handler by name, so it has to exist.
void GameInput::onNo() {}
