#pragma once
// Touches, mouse, keys and the accelerometer, as the game sees them during one frame.
//
// Positions are pixels with the origin at the bottom-left of the screen (y up), as the
// camera's screen coordinates. Sources are SDL events (HandleSdlEvent) or a script (Inject*).
//
// Frame protocol (runner): BeginFrame(), then the frame's events, then the game reads.
// - A press always lasts at least one frame: a release that arrives in the frame of its press
//   (key, mouse button, touch) takes effect at the next BeginFrame.
// - Touches: Began in their first frame, then Moved (in frames they moved) or Stationary,
//   Ended/Canceled in their last frame, gone after it. Finger ids are any integers, tracked by
//   id; SDL fingers get the lowest free id from 0 up.
// - With simulateMouseWithTouches (default on) the first finger down also drives mouse button
//   0 and the mouse position until it lifts, so mouse-style code works on phones. Mouse events
//   that SDL synthesises from touches are ignored; on the desktop the mouse is the mouse.
// - Keys by lower-case name: "a".."z", "0".."9", "f1".."f12", "escape", "space", "return",
//   "backspace", "tab", "delete", "insert", "home", "end", "page up", "page down", "left",
//   "right", "up", "down", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
//   "right alt". "back" (the phone's back key) and "escape" are one key: the desktop's Escape
//   and the phone's back button both press it.
#include "engine/math/Math.h"

#include <string>

namespace tv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f}; // movement in this frame
    float deltaTime = 0.0f;   // seconds since the previous change of this touch
    int tapCount = 1;         // quick taps at one place count up
};

class Input {
public:
    // Touches of this frame, in the order they began.
    static int touchCount();
    // Touch i (0..touchCount-1). Out of range: logged, a default touch.
    static Touch GetTouch(int index);
    static bool touchSupported;          // set by the runner (phones)
    static bool multiTouchEnabled;       // false: only the first finger is reported
    static bool simulateMouseWithTouches;

    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta(); // this frame; y > 0 scrolls up / away

    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    // Whether the name is one the keyboard table knows.
    static bool IsKnownKey(const std::string& name);
    static bool anyKey();
    static bool anyKeyDown();

    // In units of gravity, device axes (x right, y up along the screen, z out of it).
    static Vec3 acceleration();

    // Runner.
    static void BeginFrame();
    static void HandleSdlEvent(const void* sdlEvent); // an SDL_Event*
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    // Opens the device's accelerometers (SDL sensors), when there are any.
    static void OpenSensors();
    // Lets go of every key, button and touch (focus lost).
    static void ReleaseAll();
    // Forgets all state (tests).
    static void Reset();

    // Script driver and tests. Positions in input coordinates (bottom-left origin).
    static void InjectTouch(int fingerId, TouchPhase phase, const Vec2& position);
    static void InjectMouseButton(int button, bool down);
    static void InjectMousePosition(const Vec2& position);
    static void InjectScroll(const Vec2& delta);
    // False (and logged) for a name the keyboard table does not know.
    static bool InjectKey(const std::string& name, bool down);
    static void SetAcceleration(const Vec3& a);
};

} // namespace tv
