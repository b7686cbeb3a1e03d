#pragma once
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

#include <string>
#include <unordered_map>

// One way to read the pointer over touch and mouse, and the gesture events. Positions are
// screen pixels, origin at the bottom left.
class GameInput : public tv::Component {
    TV_COMPONENT(GameInput)
public:
    using PointerEventHandler = tv::Event<tv::Vec2, int>::Handler;           // pointerPosition, pointerID
    using DragEventHandler = tv::Event<tv::Vec2, tv::Vec2, int>::Handler;    // previousPosition, currentPosition, pointerID
    using RotateEventHandler = tv::Event<float>::Handler;                    // angleDelta
    using ZoomEventHandler = tv::Event<float>::Handler;                      // distanceDelta

    static tv::Vec3 mLastPosition;
    static constexpr float FLOATZERO = 0.001f;
    static tv::Event<tv::Vec2, int> PointerDown;
    static tv::Event<tv::Vec2, int> PointerUp;
    static tv::Event<tv::Vec2, tv::Vec2, int> PointerDrag;
    static tv::Event<float> RotateGesture;
    static tv::Event<float> ZoomGesture;

    float pcZoomSpeed = 60.0f;
    float pcRotationSpeed = 100.0f;
    std::string rotateLeftKey = "left";
    std::string rotateRightKey = "right";
    // Each finger's position at the end of the last frame, by finger id; on desktop id 0 is the mouse.
    std::unordered_map<int, tv::Vec2> prevTouchPositions;
    float previousAngle = 0.0f;
    float previousZoom = 0.0f;

    template <class B>
    static void Reflect(B& b) {
        b.Field("pcZoomSpeed", &GameInput::pcZoomSpeed);
        b.Field("pcRotationSpeed", &GameInput::pcRotationSpeed);
        b.Custom("rotateLeftKey", [](GameInput* g, const tv::Json& j, tv::LoadContext&) {
            return ReadKey(g->rotateLeftKey, j);
        });
        b.Custom("rotateRightKey", [](GameInput* g, const tv::Json& j, tv::LoadContext&) {
            return ReadKey(g->rotateRightKey, j);
        });
        b.Handler("onYes", &GameInput::onYes);
        b.Handler("onNo", &GameInput::onNo);
    }

    // Touch 0 on phones, the left mouse button on the desktop.
    static bool GetDown();
    static bool IsDown();
    static bool GetUp();
    static tv::Vec3 GetPosition();
    static bool GetOverUI();
    // Only while IsDown.
    static bool IsDeltaPosition();
    static tv::Vec2 GetDeltaPos(const tv::Vec3& previousPosition);
    // The touch's movement scaled to the length of this frame.
    static tv::Vec2 FixedTouchDelta(const tv::Touch& touch);
    // The world point under the pointer at the object's depth, moved along the screen's x only.
    // Only while IsDown; needs a main camera.
    static tv::Vec3 GetDragPosition(tv::Transform* objToDrag);
    static tv::Vec3 GetWorldPosition();
    // Direction of pos2 - pos1 in degrees counter-clockwise from +x, 0 up to 360.
    static float Angle(const tv::Vec2& pos1, const tv::Vec2& pos2);

    void Update() override;

    void onYes();
    void onNo();

private:
    static bool ReadKey(std::string& out, const tv::Json& j);
};
