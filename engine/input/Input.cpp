/*
 * Gathers touches, mouse, keys, wheel and accelerometer into one State object and answers the
 * game's questions about the current frame. SDL events enter through HandleSdlEvent and scripted
 * input through the Inject functions; presses from either end in the same press and release
 * helpers, and touches in InjectTouch, which can also drive the mouse. BeginFrame must run before
 * a frame's events: it drops finished touches, clears the one-frame flags and carries out releases
 * that were put off. Positions are kept in pixels from the bottom-left, so SDL's top-left
 * coordinates are flipped on the way in. Nothing here locks, so events and queries belong on one
 * thread.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace tv {

bool Input::touchSupported = false;
bool Input::multiTouchEnabled = true;
bool Input::simulateMouseWithTouches = true;

namespace {

// Size of the button arrays. SDL events fill indices 0 to 4; the rest can be reached through
// InjectMouseButton.
constexpr int kButtons = 8;
// Measured from the lift of one tap to the next touch-down: lifted at 10.0 s and down again at
// 10.3 s continues the series, down at 10.6 s starts a new one.
constexpr float kTapInterval = 0.5f; // seconds between taps that count as one series
constexpr float kTapRadius = 40.0f;  // pixels

struct TouchState {
    Touch t;
    // Time of the last change, from which the next change derives deltaTime.
    float lastChange = 0.0f;
    bool changedThisFrame = false;
    bool pendingEnd = false; // ended in the frame it began: shown as ended next frame
    TouchPhase endPhase = TouchPhase::Ended;
    Vec2 endPosition{0.0f};
};

// down, up, keysDown, keysUp and scroll describe one frame and are cleared by BeginFrame; held and
// keysHeld last until the release takes effect.
struct State {
    std::vector<TouchState> touches;
    // SDL's finger id to the id the game sees. An entry exists even for a finger whose touch was
    // refused because multiTouchEnabled is off.
    std::map<int64_t, int> sdlFingers;
    // Has a meaning while mouseDrivenByTouch is true; 0 is also a valid finger id.
    int mouseFinger = 0;
    bool mouseDrivenByTouch = false;

    // pendingUp marks a button released in the frame of its press. The button still counts as held
    // until BeginFrame turns the mark into an up.
    bool held[kButtons] = {}, down[kButtons] = {}, up[kButtons] = {}, pendingUp[kButtons] = {};
    Vec2 mouse{0.0f};
    Vec2 scroll{0.0f};

    std::set<std::string> keysHeld, keysDown, keysUp, keysPendingUp;
    std::set<std::string> warnedKeys;

    Vec3 accel{0.0f};
    int width = 1280, height = 720;

    // Far enough in the past that the first touch does not join a series when the clock starts at
    // zero.
    float lastTapTime = -100.0f;
    Vec2 lastTapPos{0.0f};
    int lastTapCount = 0;

    std::vector<SDL_Sensor*> sensors;
};

State& S() {
    // Allocated once and not deleted, so the state can still be used while static objects are
    // destroyed at exit.
    static State* s = new State();
    return *s;
}

float Now() { return Time::unscaledTime; }

const std::set<std::string>& KnownKeys() {
    static const std::set<std::string>* keys = [] {
        auto* k = new std::set<std::string>{"escape", "space", "return", "backspace", "tab", "delete", "insert",
                                            "home", "end", "page up", "page down", "left", "right", "up", "down",
                                            "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
                                            "right alt", "keypad +"};
        for (char c = 'a'; c <= 'z'; ++c) k->insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k->insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i) k->insert("f" + std::to_string(i));
        return k;
    }();
    return *keys;
}

std::string Normalize(const std::string& name) {
    std::string n;
    n.reserve(name.size());
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "back") return "escape";
    if (n == "enter") return "return";
    return n;
}

// Normalised name, or empty (logged once per name) when the table does not know it.
std::string Checked(const std::string& name) {
    std::string n = Normalize(name);
    if (KnownKeys().count(n)) return n;
    // insert reports whether the name is new, so a script asking for a wrong name in every frame
    // logs it once.
    if (S().warnedKeys.insert(n).second) Log::Warning("Input: unknown key name \"" + name + "\"");
    return {};
}

const char* SdlKeyName(SDL_Keycode k) {
    // Shared buffer for one-character names, overwritten by the next letter or digit. Callers have
    // to copy the result before calling again.
    static char single[2] = {0, 0};
    // SDL's keycodes for letters and digits equal their ASCII characters, so the code itself can
    // serve as the name.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
        single[0] = static_cast<char>(k);
        return single;
    }
    switch (k) {
    case SDLK_F1: return "f1";
    case SDLK_F2: return "f2";
    case SDLK_F3: return "f3";
    case SDLK_F4: return "f4";
    case SDLK_F5: return "f5";
    case SDLK_F6: return "f6";
    case SDLK_F7: return "f7";
    case SDLK_F8: return "f8";
    case SDLK_F9: return "f9";
    case SDLK_F10: return "f10";
    case SDLK_F11: return "f11";
    case SDLK_F12: return "f12";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";
    case SDLK_KP_PLUS: return "keypad +";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_DELETE: return "delete";
    case SDLK_INSERT: return "insert";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_PAGEUP: return "page up";
    case SDLK_PAGEDOWN: return "page down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LSHIFT: return "left shift";
    case SDLK_RSHIFT: return "right shift";
    case SDLK_LCTRL: return "left ctrl";
    case SDLK_RCTRL: return "right ctrl";
    case SDLK_LALT: return "left alt";
    case SDLK_RALT: return "right alt";
    default: return nullptr;
    }
}

void PressButton(int b) {
    State& s = S();
    // Press, release, press within one frame: the second press cancels the waiting release and the
    // button simply stays held.
    s.pendingUp[b] = false;
    if (s.held[b]) return;
    s.held[b] = true;
    s.down[b] = true;
}

void ReleaseButton(int b) {
    State& s = S();
    if (!s.held[b]) return;
    // Releasing now would leave held false before the game has read the frame, so code that polls
    // held would miss a quick click.
    if (s.down[b]) {
        s.pendingUp[b] = true;
        return;
    }
    s.held[b] = false;
    s.up[b] = true;
}

void PressKey(const std::string& n) {
    State& s = S();
    // Same scheme as the buttons: a new press cancels a release still waiting for BeginFrame.
    s.keysPendingUp.erase(n);
    if (s.keysHeld.insert(n).second) s.keysDown.insert(n);
}

void ReleaseKey(const std::string& n) {
    State& s = S();
    if (!s.keysHeld.count(n)) return;
    if (s.keysDown.count(n)) {
        s.keysPendingUp.insert(n);
        return;
    }
    s.keysHeld.erase(n);
    s.keysUp.insert(n);
}

TouchState* FindTouch(int fingerId) {
    // The result points into the vector and is invalid once a touch is added or erased.
    for (auto& ts : S().touches)
        if (ts.t.fingerId == fingerId) return &ts;
    return nullptr;
}

bool IsLive(const TouchState& ts) {
    // A touch waiting to end still shows Began, so the phase alone would not tell that its finger
    // is gone.
    return !ts.pendingEnd && ts.t.phase != TouchPhase::Ended && ts.t.phase != TouchPhase::Canceled;
}

int FreeFingerId() {
    State& s = S();
    for (int id = 0;; ++id) {
        // Touches shown as ended still occupy their id. If finger 0 lifted in this frame, a new
        // finger gets 1, and the game can tell the two apart.
        bool used = FindTouch(id) != nullptr;
        for (auto& [sdl, mine] : s.sdlFingers)
            if (mine == id) used = true;
        if (!used) return id;
    }
}

// Window coordinates (top-left origin) to input pixels (bottom-left origin).
Vec2 FromWindow(uint32_t windowId, float x, float y) {
    State& s = S();
    int ww = 0, wh = 0;
    // An unknown window leaves the size at 0, and the coordinates are then taken as input pixels
    // without scaling.
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
        x = x * static_cast<float>(s.width) / static_cast<float>(ww);
        y = y * static_cast<float>(s.height) / static_cast<float>(wh);
    }
    // With a 640x360 window and a 1280x720 screen, (320, 90) scales to (640, 180) and becomes
    // (640, 540).
    return {x, static_cast<float>(s.height) - y};
}

} // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch: no touch " + std::to_string(index) + " (" + std::to_string(t.size()) + " touches)");
        return Touch{};
    }
    return t[static_cast<size_t>(index)].t;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().up[b]; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(const std::string& name) {
    std::string n = Checked(name);
    return !n.empty() && S().keysHeld.count(n);
}
bool Input::GetKeyDown(const std::string& name) {
    std::string n = Checked(name);
    return !n.empty() && S().keysDown.count(n);
}
bool Input::GetKeyUp(const std::string& name) {
    std::string n = Checked(name);
    return !n.empty() && S().keysUp.count(n);
}
bool Input::IsKnownKey(const std::string& name) { return KnownKeys().count(Normalize(name)) > 0; }
bool Input::anyKey() {
    const State& s = S();
    // Mouse buttons count as keys here, so a touch that drives the simulated mouse makes this true
    // as well.
    if (!s.keysHeld.empty()) return true;
    for (bool h : s.held)
        if (h) return true;
    return false;
}
bool Input::anyKeyDown() {
    const State& s = S();
    if (!s.keysDown.empty()) return true;
    for (bool d : s.down)
        if (d) return true;
    return false;
}

Vec3 Input::acceleration() { return S().accel; }

void Input::BeginFrame() {
    State& s = S();
    // Must come before the loop below. That loop turns waiting ends into Ended or Canceled, and
    // erasing afterwards would remove them before the game saw that phase.
    std::erase_if(s.touches, [](const TouchState& ts) {
        return !ts.pendingEnd && (ts.t.phase == TouchPhase::Ended || ts.t.phase == TouchPhase::Canceled);
    });
    for (auto& ts : s.touches) {
        ts.t.deltaPosition = Vec2(0.0f);
        ts.changedThisFrame = false;
        if (ts.pendingEnd) {
            ts.pendingEnd = false;
            ts.t.phase = ts.endPhase;
            // The movement held back in the first frame is reported together with the end.
            ts.t.deltaPosition = ts.endPosition - ts.t.position;
            ts.t.position = ts.endPosition;
        } else {
            ts.t.phase = TouchPhase::Stationary;
        }
    }
    for (int b = 0; b < kButtons; ++b) {
        s.down[b] = false;
        s.up[b] = false;
        if (s.pendingUp[b]) {
            s.pendingUp[b] = false;
            s.held[b] = false;
            s.up[b] = true;
        }
    }
    s.keysDown.clear();
    s.keysUp.clear();
    // These keys were shown as held for the whole frame of their press; they go up now, one frame
    // later.
    for (auto& n : s.keysPendingUp) {
        s.keysHeld.erase(n);
        s.keysUp.insert(n);
    }
    s.keysPendingUp.clear();
    s.scroll = Vec2(0.0f);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, const Vec2& position) {
    State& s = S();
    const float now = Now();
    TouchState* ts = FindTouch(fingerId);
    if (phase == TouchPhase::Stationary) return;
    if (phase == TouchPhase::Began) {
        if (ts && IsLive(*ts)) {
            Log::Warning("Input: finger " + std::to_string(fingerId) + " began twice; taken as a move");
            phase = TouchPhase::Moved;
        } else {
            // With multi-touch off, a second finger is refused while another is down. Its later
            // moves come back here as Began, so it can become the touch once the first has lifted.
            if (!multiTouchEnabled)
                for (auto& o : s.touches)
                    if (IsLive(o)) return;
            if (ts) // ended this frame and down again: the new touch replaces it
                std::erase_if(s.touches, [&](const TouchState& o) { return o.t.fingerId == fingerId; });
            TouchState n;
            n.t.fingerId = fingerId;
            n.t.phase = TouchPhase::Began;
            n.t.position = position;
            n.lastChange = now;
            n.changedThisFrame = true;
            // Both time and distance are measured from where the last tap was lifted. A canceled
            // touch leaves these values alone, so it neither continues nor breaks a series.
            const bool series = now - s.lastTapTime <= kTapInterval && glm::distance(position, s.lastTapPos) <= kTapRadius;
            n.t.tapCount = series ? s.lastTapCount + 1 : 1;
            s.touches.push_back(n);
            // The first finger takes the mouse and keeps it until its end; further fingers leave
            // the mouse alone.
            if (simulateMouseWithTouches && !s.mouseDrivenByTouch) {
                s.mouseDrivenByTouch = true;
                s.mouseFinger = fingerId;
                s.mouse = position;
                PressButton(0);
            }
            return;
        }
    }
    if (!ts || !IsLive(*ts)) {
        if (phase == TouchPhase::Moved) {
            // A move without a touch: the finger was not seen going down.
            InjectTouch(fingerId, TouchPhase::Began, position);
        }
        return;
    }
    const bool drivesMouse = s.mouseDrivenByTouch && s.mouseFinger == fingerId;
    // Several events can change a touch in one frame. The first sets deltaTime; the later ones
    // leave it, or it would shrink to the gap between two events.
    auto changed = [&] {
        if (ts->changedThisFrame) return;
        ts->changedThisFrame = true;
        ts->t.deltaTime = now - ts->lastChange;
        ts->lastChange = now;
    };
    if (phase == TouchPhase::Moved) {
        // No movement: the phase stays Stationary and deltaTime is kept.
        if (position == ts->t.position) return;
        ts->t.deltaPosition += position - ts->t.position;
        ts->t.position = position;
        changed();
        // Began has to survive the whole first frame, even when the finger already moves in it.
        if (ts->t.phase != TouchPhase::Began) ts->t.phase = TouchPhase::Moved;
        if (drivesMouse) s.mouse = position;
        return;
    }
    // Ended or Canceled.
    changed();
    // The game has not seen this touch yet. The end and its position are stored, and BeginFrame
    // shows them in the next frame.
    if (ts->t.phase == TouchPhase::Began) {
        ts->pendingEnd = true;
        ts->endPhase = phase;
        ts->endPosition = position;
    } else {
        ts->t.deltaPosition += position - ts->t.position;
        ts->t.position = position;
        ts->t.phase = phase;
    }
    if (phase == TouchPhase::Ended) {
        s.lastTapTime = now;
        s.lastTapPos = position;
        s.lastTapCount = ts->t.tapCount;
    }
    if (drivesMouse) {
        s.mouse = position;
        s.mouseDrivenByTouch = false;
        ReleaseButton(0);
    }
}

void Input::InjectMouseButton(int button, bool down) {
    if (button < 0 || button >= kButtons) {
        Log::Warning("Input: no mouse button " + std::to_string(button));
        return;
    }
    if (down) PressButton(button);
    else ReleaseButton(button);
}

void Input::InjectMousePosition(const Vec2& position) { S().mouse = position; }
void Input::InjectScroll(const Vec2& delta) { S().scroll += delta; }

bool Input::InjectKey(const std::string& name, bool down) {
    std::string n = Checked(name);
    if (n.empty()) return false;
    if (down) PressKey(n);
    else ReleaseKey(n);
    return true;
}

void Input::SetAcceleration(const Vec3& a) { S().accel = a; }

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Input: bad screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    S().width = width;
    S().height = height;
}
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void Input::ReleaseAll() {
    State& s = S();
    // A cancel changes entries in place without adding or erasing, so the loop over the vector
    // stays valid.
    for (auto& ts : s.touches)
        if (IsLive(ts)) InjectTouch(ts.t.fingerId, TouchPhase::Canceled, ts.t.position);
    // Fingers still on the glass become unknown: their later motion and lift are ignored until a
    // new finger-down.
    s.sdlFingers.clear();
    for (int b = 0; b < kButtons; ++b) ReleaseButton(b);
    // A copy, because ReleaseKey erases from keysHeld during the loop.
    auto held = s.keysHeld;
    for (auto& k : held) ReleaseKey(k);
}

void Input::Reset() {
    State& s = S();
    // The open sensor handles are carried over the reset; a fresh State would lose them and the
    // accelerometer with them.
    auto sensors = std::move(s.sensors);
    s = State();
    s.sensors = std::move(sensors);
    touchSupported = false;
    multiTouchEnabled = true;
    simulateMouseWithTouches = true;
}

void Input::OpenSensors() {
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) S().sensors.push_back(sensor);
}

void Input::HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    State& s = S();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Without this check, auto-repeat would press a key again after ReleaseAll had let go of
        // it.
        if (e.key.repeat) break;
        if (const char* n = SdlKeyName(e.key.keysym.sym)) {
            if (e.type == SDL_KEYDOWN) PressKey(n);
            else ReleaseKey(n);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (!s.mouseDrivenByTouch)
            s.mouse = FromWindow(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = -1;
        if (e.button.button == SDL_BUTTON_LEFT) b = 0;
        else if (e.button.button == SDL_BUTTON_RIGHT) b = 1;
        else if (e.button.button == SDL_BUTTON_MIDDLE) b = 2;
        else if (e.button.button == SDL_BUTTON_X1) b = 3;
        else if (e.button.button == SDL_BUTTON_X2) b = 4;
        if (b < 0) break;
        s.mouse = FromWindow(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) PressButton(b);
        else ReleaseButton(b);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        Vec2 d{e.wheel.preciseX, e.wheel.preciseY};
        // SDL marks wheels whose values are reversed; negating brings them back to the usual sign.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
        s.scroll += d;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives touch positions as 0..1 from the top-left. On a 1280x720 screen (0.25, 0.25)
        // becomes (320, 540).
        const Vec2 p{e.tfinger.x * static_cast<float>(s.width), (1.0f - e.tfinger.y) * static_cast<float>(s.height)};
        const int64_t key = static_cast<int64_t>(e.tfinger.fingerId);
        auto it = s.sdlFingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
            if (it != s.sdlFingers.end()) {
                InjectTouch(it->second, TouchPhase::Moved, p);
                break;
            }
            const int id = FreeFingerId();
            s.sdlFingers[key] = id;
            InjectTouch(id, TouchPhase::Began, p);
        } else if (it != s.sdlFingers.end()) {
            const int id = it->second;
            if (e.type == SDL_FINGERUP) {
                // The id was copied first, since erasing invalidates the iterator.
                s.sdlFingers.erase(it);
                InjectTouch(id, TouchPhase::Ended, p);
            } else {
                InjectTouch(id, TouchPhase::Moved, p);
            }
        }
        break;
    }
    case SDL_SENSORUPDATE: {
        SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
        if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
        // Device axes to the screen's current orientation; at rest face up this reads (0, 0, -1).
        float x = e.sensor.data[0], y = e.sensor.data[1];
        const float z = e.sensor.data[2];
        switch (SDL_GetDisplayOrientation(0)) {
        // Turns (x, y) into (-y, x). A reading of one gravity along device x becomes (0, 1) here
        // and, after the negation below, (0, -1): down on the screen.
        case SDL_ORIENTATION_LANDSCAPE: std::swap(x, y), x = -x; break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: std::swap(x, y), y = -y; break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: x = -x, y = -y; break;
        default: break;
        }
        s.accel = -Vec3(x, y, z) / SDL_STANDARD_GRAVITY;
        break;
    }
    default: break;
    }
}

} // namespace tv
