/*
 * Plays a text of commands against the running game, spread over its frames. Loading splits and
 * checks each line and keeps the script only if all of them pass. The runner then calls
 * BeforeFrame and AfterFrame around each frame: BeforeFrame advances the running gesture, honours
 * a wait, then runs lines until one needs a frame to pass. Gestures are queued by RunCommand in
 * mPending and played one stage per frame by StepPending, which injects mouse, touch or key
 * events. A failed command ends the script and requests exit code 1.
 */
#include "engine/runner/Script.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Services.h"
#include "engine/runner/CommandLine.h"
#include "engine/runner/Runner.h"
#include "engine/runner/SceneDump.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tv {
namespace {

bool ParseFloat(const std::string& s, float& out) { return ParseWholeFloat(s, out); }

// The longest wait of one `seconds` or `hold`: a day of game time.
constexpr float kMaxSeconds = 86400.0f;

bool ParseSeconds(const std::string& s, float& out) { return ParseWholeFloat(s, out) && out >= 0.0f && out <= kMaxSeconds; }

// Negative numbers are refused, and the upper limit fits an int, so the cast loses nothing.
bool ParseInt(const std::string& s, int& out) {
    long v;
    if (!ParseWholeInt(s, 0, 100000000, v)) return false;
    out = static_cast<int>(v);
    return true;
}

// The accepted form of every command, one kind for each argument:
//   n number, c count (0 or more), f frame count (1 or more), s seconds (0 to a day), k key name,
//   p object path, t any text, o file to write (its folder exists), g picture to write (o ending in
//   .png), "ms|none", or words "a|b".
struct Form {
    const char* name;
    // Its length is the exact number of arguments that CheckLine demands.
    std::vector<std::string> args;
    const char* usage;
};

// A new command needs a row here and a branch in RunCommand. Without the row, loading refuses the
// line; without the branch, it fails as unknown when it runs.
const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = {
        {"frames", {"c"}, "frames N"},
        {"seconds", {"s"}, "seconds S"},
        {"tap", {"p"}, "tap PATH"},
        {"tap-at", {"n", "n"}, "tap-at X Y"},
        {"drag", {"n", "n", "n", "n", "f"}, "drag X1 Y1 X2 Y2 FRAMES"},
        {"pinch", {"n", "n", "n", "n", "f"}, "pinch CX CY D1 D2 FRAMES"},
        {"rotate", {"n", "n", "n", "n", "f"}, "rotate CX CY R DEG FRAMES"},
        {"circle", {"n", "n", "n", "n", "f"}, "circle CX CY R TURNS FRAMES"},
        {"key", {"k"}, "key NAME"},
        {"hold", {"k", "s"}, "hold KEY SECONDS"},
        {"tilt", {"n"}, "tilt X"},
        {"pause", {}, "pause"},
        {"resume", {}, "resume"},
        {"quit", {}, "quit"},
        {"ad", {"finished|skipped|failed"}, "ad finished|skipped|failed"},
        {"ping", {"ms|none"}, "ping MS|none"},
        {"signin", {"ok|fail"}, "signin ok|fail"},
        {"expect", {"p", "active|inactive"}, "expect PATH active|inactive"},
        {"expect-text", {"p", "t"}, "expect-text PATH \"TEXT\""},
        {"dump", {"o"}, "dump FILE"},
        {"screenshot", {"g"}, "screenshot FILE.png"},
    };
    return forms;
}

// Empty when the argument fits its kind, else why not.
std::string CheckArg(const std::string& kind, const std::string& a) {
    float f;
    int n;
    if (kind == "n") return ParseFloat(a, f) ? "" : "\"" + a + "\" is not a number";
    if (kind == "c") return ParseInt(a, n) ? "" : "\"" + a + "\" is not a count from 0 to 100000000";
    if (kind == "f") return ParseInt(a, n) && n >= 1 ? "" : "\"" + a + "\" is not a frame count from 1 to 100000000";
    if (kind == "s") return ParseSeconds(a, f) ? "" : "\"" + a + "\" is not a number of seconds from 0 to 86400";
    if (kind == "k") return Input::IsKnownKey(a) ? "" : "unknown key \"" + a + "\"";
    if (kind == "p") return a.empty() ? "an empty path" : "";
    if (kind == "t") return "";
    if (kind == "o") return CheckOutputPath(a);
    if (kind == "g") return CheckPicturePath(a);
    // Must come before the word list below, which would accept the literal word "ms" and refuse
    // 50.
    if (kind == "ms|none") return a == "none" || ParseInt(a, n) ? "" : "expects a time in ms or none";
    // A list of words.
    std::string rest = kind;
    for (size_t at; (at = rest.find('|')) != std::string::npos; rest = rest.substr(at + 1))
        if (a == rest.substr(0, at)) return "";
    if (a == rest) return "";
    std::string words = kind;
    for (auto& c : words)
        if (c == '|') c = ',';
    return "expects one of " + words + ", not \"" + a + "\"";
}

// Empty when the line is a command in its accepted form, else why not.
std::string CheckLine(const std::vector<std::string>& w) {
    for (const Form& f : Forms()) {
        if (w[0] != f.name) continue;
        if (w.size() != f.args.size() + 1)
            return "expects " + std::to_string(f.args.size()) + " argument(s): " + f.usage;
        for (size_t i = 0; i < f.args.size(); ++i)
            if (auto why = CheckArg(f.args[i], w[i + 1]); !why.empty()) return why + " (" + f.usage + ")";
        // Depends on Application::isHeadless, which the runner sets before it loads the script.
        if (w[0] == "screenshot" && Application::isHeadless) return "screenshots need --offscreen or a window";
        return "";
    }
    return "unknown command";
}

// Script coordinates are pixels from the top-left corner; input uses the bottom-left.
Vec2 ToInput(float x, float y) { return {x, static_cast<float>(Runner::Options().height) - y}; }

// Taps, drags and circles are touches on the phone platforms and the left mouse button on the
// desktop, where the finger number is ignored.
bool UseTouch() { return Application::platform != PlatformKind::Desktop; }

void PointerDown(int finger, Vec2 p) {
    if (UseTouch()) Input::InjectTouch(finger, TouchPhase::Began, p);
    else {
        // Position before button, so that the press lands at p and not where the mouse was.
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, true);
    }
}
void PointerMove(int finger, Vec2 p) {
    if (UseTouch()) Input::InjectTouch(finger, TouchPhase::Moved, p);
    else Input::InjectMousePosition(p);
}
void PointerUp(int finger, Vec2 p) {
    if (UseTouch()) Input::InjectTouch(finger, TouchPhase::Ended, p);
    else {
        // Moves first here too, so that the button comes up at p.
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, false);
    }
}

} // namespace

// Splits at blanks outside quotes. Quotes can open inside a word and join what they touch: a"b c"d
// is the single word ab cd. An unclosed quote still yields its words and is reported through
// closed, which may be null.
std::vector<std::string> SplitScriptWords(const std::string& line, bool* closed) {
    std::vector<std::string> words;
    std::string cur;
    // any records that the word had a quote, so that "" counts as an empty word instead of
    // vanishing.
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Escapes work only inside quotes: \n is a line break, and another character after the
            // backslash stands for itself, so \" is a quote. A backslash at the very end of the
            // line is kept as it is.
            if (c == '\\' && i + 1 < line.size()) {
                char n = line[++i];
                cur += n == 'n' ? '\n' : n;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Also a blank: the carriage return that getline leaves on lines from Windows files.
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any || !cur.empty()) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    // The last word has no blank after it to end it.
    if (any || !cur.empty()) words.push_back(cur);
    if (closed) *closed = !quoted;
    return words;
}

bool Script::Load(const std::string& path) {
    // With an error_code the file checks give false instead of throwing on an unreadable path.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error(std::filesystem::exists(path, ec) ? "Script is not a file: " + path : "Script not found: " + path);
        return false;
    }
    auto text = Files::ReadAll(path);
    if (!text) {
        Log::Error("Cannot read the script: " + path);
        return false;
    }
    return LoadText(*text, path);
}

// Clears all progress first, so one Script can be loaded again. It goes on after a bad line, so
// that one run reports them all, but a single bad line empties the script and returns false.
bool Script::LoadText(const std::string& text, const std::string& source) {
    mSource = source;
    mLines.clear();
    mPending.clear();
    mPc = 0;
    mWaitFrames = 0;
    mWaitSeconds = 0.0;
    mFailed = false;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so that the numbers in messages match an editor's.
        ++n;
        auto first = line.find_first_not_of(" \t\r");
        // A # starts a comment only as the first visible character; later in a line it belongs to
        // a word.
        if (first == std::string::npos || line[first] == '#') continue;
        bool closed = true;
        auto words = SplitScriptWords(line, &closed);
        if (words.empty()) continue;
        std::string why = closed ? CheckLine(words) : "a quote is not closed";
        if (!why.empty()) {
            Log::Error(source + ":" + std::to_string(n) + ": " + line.substr(first) + ": " + why);
            ok = false;
            continue;
        }
        mLines.push_back({n, std::move(words)});
    }
    if (!ok) mLines.clear();
    return ok;
}

// Joins the words again for the message, without their original quotes. It does not stop the
// caller, which has to return by itself; BeforeFrame then sees mFailed.
void Script::Fail(const Line& l, const std::string& why) {
    std::string cmd;
    for (auto& w : l.words) cmd += (cmd.empty() ? "" : " ") + w;
    Log::Error(mSource + ":" + std::to_string(l.number) + ": " + cmd + ": " + why);
    mFailed = true;
    Runner::RequestExit(1);
}

// Plays one stage of each queued gesture. p.frame counts the stages, with 0 as the press. The call
// that removes the last gesture returns false, so the next script lines run in the same frame as
// its release.
bool Script::StepPending() {
    // Advances multi-frame gestures; true while one is still running.
    for (auto it = mPending.begin(); it != mPending.end();) {
        Pending& p = *it;
        // A mouse gets to where a press starts in a frame of its own, as a real one does: a jump
        // with the button held would read as a drag from wherever the pointer was.
        if (p.frame == 0 && !p.moved && !UseTouch()) {
            p.moved = true;
            Vec2 start{p.a[0], p.a[1]};
            // A circle begins at its rightmost point: centre (400, 300) with radius 50 starts at
            // (450, 300).
            if (p.kind == "circle") start = {p.a[0] + p.a[2], p.a[1]};
            // If the mouse is already there, no extra frame is spent and the press follows at
            // once. p.frame stays 0 here, so the next call presses.
            if ((p.kind == "tap" || p.kind == "drag" || p.kind == "circle") && Input::mousePosition() != start) {
                Input::InjectMousePosition(start);
                ++it;
                continue;
            }
        }
        // The share of the path covered, from 0 to 1. The cap matters for pinch and rotate, whose
        // lifting stage comes at frames + 1 and must stay at the end position.
        const float t = p.frames > 0 ? std::min(1.0f, static_cast<float>(p.frame) / static_cast<float>(p.frames)) : 1.0f;
        bool done = false;
        if (p.kind == "tap") {
            Vec2 pos{p.a[0], p.a[1]};
            if (p.frame == 0) PointerDown(0, pos);
            else {
                PointerUp(0, pos);
                done = true;
            }
        } else if (p.kind == "drag") {
            Vec2 a{p.a[0], p.a[1]}, b{p.a[2], p.a[3]};
            // A drag from x 100 to 300 in 4 frames presses at 100, moves to 150, 200, 250 and 300,
            // and lets go one frame later.
            Vec2 pos = a + (b - a) * t;
            if (p.frame == 0) PointerDown(0, a);
            else if (p.frame < p.frames) PointerMove(0, pos);
            else {
                PointerMove(0, b);
                done = true;
            }
            // Here done means that the path is finished, not the gesture. The entry turns into a
            // "release" for the next frame, so that the game sees the pointer at its end with the
            // button still down. The continue skips the erase below.
            if (done) {
                p.kind = "release";
                p.a[0] = b.x;
                p.a[1] = b.y;
                ++it;
                continue;
            }
        } else if (p.kind == "circle") {
            // One finger around (CX, CY) from its right, clockwise on screen for positive turns.
            // Input y points up, so a clockwise turn runs the angle down.
            const float ang = -p.a[3] * t * 2.0f * 3.14159265f;
            Vec2 pos{p.a[0] + p.a[2] * std::cos(ang), p.a[1] + p.a[2] * std::sin(ang)};
            if (p.frame == 0) PointerDown(0, pos);
            else if (p.frame < p.frames) PointerMove(0, pos);
            else {
                PointerMove(0, pos);
                // Lets go a frame later, as a drag does.
                p.kind = "release";
                p.a[0] = pos.x;
                p.a[1] = pos.y;
                ++p.frame;
                ++it;
                continue;
            }
        } else if (p.kind == "release") {
            // Reuses the first two slots of a, where the finished drag or circle left its end
            // point.
            PointerUp(0, {p.a[0], p.a[1]});
            done = true;
        } else if (p.kind == "pinch" || p.kind == "rotate") {
            Vec2 c{p.a[0], p.a[1]};
            Vec2 o0, o1;
            if (p.kind == "pinch") {
                // Two fingers on a level line, half the distance to each side: from 100 to 300,
                // halfway gives 200, so each finger is 100 from the centre.
                float d = p.a[2] + (p.a[3] - p.a[2]) * t;
                o0 = {-d * 0.5f, 0};
                o1 = {d * 0.5f, 0};
            } else {
                // Degrees to radians; RunCommand has already flipped the sign. The two fingers
                // stay opposite each other across the centre.
                float ang = p.a[3] * t * 3.14159265f / 180.0f;
                float r = p.a[2];
                o0 = {-r * std::cos(ang), -r * std::sin(ang)};
                o1 = {r * std::cos(ang), r * std::sin(ang)};
            }
            // Press at 0, moves from 1 to frames, lift at frames + 1. These are touches on the
            // desktop as well, since a mouse has no second finger.
            if (p.frame == 0) {
                Input::InjectTouch(0, TouchPhase::Began, c + o0);
                Input::InjectTouch(1, TouchPhase::Began, c + o1);
            } else if (p.frame <= p.frames) {
                Input::InjectTouch(0, TouchPhase::Moved, c + o0);
                Input::InjectTouch(1, TouchPhase::Moved, c + o1);
            } else {
                Input::InjectTouch(0, TouchPhase::Ended, c + o0);
                Input::InjectTouch(1, TouchPhase::Ended, c + o1);
                done = true;
            }
        } else if (p.kind == "key") {
            // Down for one whole frame and up in the next, so that the game can see both
            // transitions.
            if (p.frame == 0) Input::InjectKey(p.key, true);
            else {
                Input::InjectKey(p.key, false);
                done = true;
            }
        } else if (p.kind == "hold") {
            if (p.frame == 0) Input::InjectKey(p.key, true);
            else {
                // Subtracts the length of the frame just played. Holding 0.5 seconds at 0.25 per
                // frame presses, then releases on the second call after that. Even a hold of 0
                // keeps the key down for one frame.
                p.seconds -= Time::unscaledDeltaTime;
                if (p.seconds <= 0.0) {
                    Input::InjectKey(p.key, false);
                    done = true;
                }
            }
        }
        ++p.frame;
        // erase returns the next entry, so the iterator is not advanced again.
        if (done) it = mPending.erase(it);
        else ++it;
    }
    return !mPending.empty();
}

// True means that the script is still going and a frame should run; false means that it has ended
// or failed. The order matters: a gesture must finish before waits and further lines are looked
// at.
bool Script::BeforeFrame() {
    if (mFailed) return false;
    if (StepPending()) return true;
    // The count includes the frame in which the command ran: "frames 3" lets three frames pass,
    // and the fourth call brings it to 0 and goes on.
    if (mWaitFrames > 0) {
        --mWaitFrames;
        if (mWaitFrames > 0) return true;
    }
    // AfterFrame brings this down, so at 0.25 per frame "seconds 1" lets four frames pass.
    if (mWaitSeconds > 0.0) return true;
    while (mPc < mLines.size()) {
        // mPc moves on before the command runs, so a line that needs several frames is not started
        // twice.
        const Line& l = mLines[mPc++];
        if (!RunCommand(l)) return !mFailed;
        if (mFailed) return false;
    }
    return !Finished();
}

void Script::AfterFrame() {
    // Uses unscaled time, the same clock as hold.
    if (mWaitSeconds > 0.0) mWaitSeconds -= Time::unscaledDeltaTime;
}

// Returns false when a frame must pass before the next line, true when the next line can run in
// this frame. Failures return true as well, and BeforeFrame stops on mFailed. Values are parsed
// again here because loading keeps only the words.
bool Script::RunCommand(const Line& l) {
    const auto& w = l.words;
    const std::string& c = w[0];
    auto need = [&](size_t n) {
        if (w.size() != n + 1) {
            Fail(l, "expects " + std::to_string(n) + " argument(s)");
            return false;
        }
        return true;
    };
    // Runs when the command does, not at loading, because the object may appear only during play.
    // Each reason for having no point gets its own message.
    auto screenPointOf = [&](const std::string& path, Vec2& out) {
        SceneObject* o = SceneManager::Find(path);
        if (!o) {
            Fail(l, "no object at " + path);
            return false;
        }
        if (!o->activeInHierarchy()) {
            Fail(l, "object is inactive: " + path);
            return false;
        }
        auto p = SceneDump::ScreenPointOf(o);
        if (!p) {
            Fail(l, "object has no place on the screen: " + path);
            return false;
        }
        out = *p;
        return true;
    };
    if (c == "frames") {
        int n;
        // When need has already reported the wrong count, a second message is avoided.
        if (!need(1) || !ParseInt(w[1], n)) return mFailed ? true : (Fail(l, "bad frame count"), true);
        mWaitFrames = n;
        // Zero frames is no wait, so the next line follows at once.
        return n <= 0;
    }
    if (c == "seconds") {
        float s;
        if (!need(1) || !ParseSeconds(w[1], s)) return (Fail(l, "bad seconds"), true);
        mWaitSeconds = s;
        return s <= 0.0f;
    }
    if (c == "tap") {
        if (!need(1)) return true;
        Vec2 p;
        if (!screenPointOf(w[1], p)) return true;
        Pending g;
        g.kind = "tap";
        // The point is fixed now: press and release both happen here even if the object moves in
        // between.
        g.a[0] = p.x;
        g.a[1] = p.y;
        mPending.push_back(g);
        // Starts the gesture in this frame instead of the next. BeforeFrame reaches commands only
        // once mPending is empty, so this advances no other gesture.
        StepPending();
        return false;
    }
    if (c == "tap-at") {
        float x, y;
        if (!need(2) || !ParseFloat(w[1], x) || !ParseFloat(w[2], y)) return (Fail(l, "bad coordinates"), true);
        Pending g;
        g.kind = "tap";
        Vec2 p = ToInput(x, y);
        g.a[0] = p.x;
        g.a[1] = p.y;
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "drag") {
        float v[4];
        int frames;
        if (!need(5)) return true;
        for (int i = 0; i < 4; ++i)
            if (!ParseFloat(w[1 + i], v[i])) return (Fail(l, "bad coordinates"), true);
        if (!ParseInt(w[5], frames) || frames < 1) return (Fail(l, "bad frame count"), true);
        Pending g;
        g.kind = "drag";
        // Converted once, here; StepPending works in input coordinates throughout.
        Vec2 a = ToInput(v[0], v[1]), b = ToInput(v[2], v[3]);
        g.a[0] = a.x, g.a[1] = a.y, g.a[2] = b.x, g.a[3] = b.y;
        g.frames = frames;
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "circle") {
        float v[4];
        int frames;
        if (!need(5)) return true;
        for (int i = 0; i < 4; ++i)
            if (!ParseFloat(w[1 + i], v[i])) return (Fail(l, "bad numbers"), true);
        // Loading checks only that this is a number, so a radius of 0 or less is caught here.
        if (v[2] <= 0.0f) return (Fail(l, "bad radius"), true);
        if (!ParseInt(w[5], frames) || frames < 1) return (Fail(l, "bad frame count"), true);
        Pending g;
        g.kind = "circle";
        Vec2 ctr = ToInput(v[0], v[1]);
        // Centre, radius and turns, in the order in which StepPending reads them.
        g.a[0] = ctr.x, g.a[1] = ctr.y, g.a[2] = v[2], g.a[3] = v[3];
        g.frames = frames;
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "pinch" || c == "rotate") {
        // pinch CX CY FROM_DISTANCE TO_DISTANCE FRAMES; rotate CX CY RADIUS DEGREES FRAMES
        float v[4];
        int frames;
        if (!need(5)) return true;
        for (int i = 0; i < 4; ++i)
            if (!ParseFloat(w[1 + i], v[i])) return (Fail(l, "bad numbers"), true);
        if (!ParseInt(w[5], frames) || frames < 1) return (Fail(l, "bad frame count"), true);
        Pending g;
        g.kind = c;
        Vec2 ctr = ToInput(v[0], v[1]);
        // Input y points up, where positive angles run anticlockwise. Flipping the sign makes 90
        // in a script a clockwise quarter turn on screen. Pinch distances have no direction and
        // stay as they are.
        g.a[0] = ctr.x, g.a[1] = ctr.y, g.a[2] = v[2], g.a[3] = c == "rotate" ? -v[3] : v[3];
        g.frames = frames;
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "key") {
        if (!need(1)) return true;
        Pending g;
        g.kind = "key";
        g.key = w[1];
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "hold") {
        float s;
        if (!need(2) || !ParseSeconds(w[2], s)) return (Fail(l, "bad seconds"), true);
        Pending g;
        g.kind = "hold";
        g.key = w[1];
        g.seconds = s;
        mPending.push_back(g);
        StepPending();
        return false;
    }
    if (c == "tilt") {
        float x;
        if (!need(1) || !ParseFloat(w[1], x)) return (Fail(l, "bad tilt"), true);
        Input::SetAcceleration({x, 0.0f, -1.0f});
        return true;
    }
    if (c == "pause" || c == "resume") {
        if (!need(0)) return true;
        // Takes no frame: a resume on the next line follows within the same frame unless a wait
        // stands between them.
        SceneManager::BroadcastPause(c == "pause");
        return true;
    }
    if (c == "quit") {
        if (!need(0)) return true;
        Application::Quit();
        // Returning false keeps later lines from running; the runner checks quitRequested next and
        // leaves its loop.
        return false;
    }
    if (c == "ad") {
        if (!need(1)) return true;
        if (w[1] == "finished") PlatformServices::QueueAdResult(AdResult::Finished);
        else if (w[1] == "skipped") PlatformServices::QueueAdResult(AdResult::Skipped);
        else if (w[1] == "failed") PlatformServices::QueueAdResult(AdResult::Failed);
        else Fail(l, "expects finished, skipped or failed");
        return true;
    }
    if (c == "ping") {
        int ms;
        if (!need(1)) return true;
        if (w[1] == "none") PlatformServices::SetPingReply(std::nullopt);
        else if (ParseInt(w[1], ms)) PlatformServices::SetPingReply(ms);
        else Fail(l, "expects a time in ms or none");
        return true;
    }
    if (c == "signin") {
        if (!need(1)) return true;
        if (w[1] == "ok" || w[1] == "fail") PlatformServices::SetSignInResult(w[1] == "ok");
        else Fail(l, "expects ok or fail");
        return true;
    }
    if (c == "expect") {
        if (!need(2)) return true;
        if (w[2] != "active" && w[2] != "inactive") return (Fail(l, "expects active or inactive"), true);
        // A missing object fails even when "inactive" is expected. An object that is active itself
        // but sits under an inactive parent counts as inactive.
        SceneObject* o = SceneManager::Find(w[1]);
        if (!o) return (Fail(l, "no object at " + w[1]), true);
        const bool active = o->activeInHierarchy();
        if (active != (w[2] == "active")) Fail(l, std::string("object is ") + (active ? "active" : "inactive"));
        return true;
    }
    if (c == "expect-text") {
        if (!need(2)) return true;
        SceneObject* o = SceneManager::Find(w[1]);
        if (!o) return (Fail(l, "no object at " + w[1]), true);
        auto text = SceneDump::TextOf(o);
        if (!text) return (Fail(l, "object has no text"), true);
        // The match is exact, including case, blanks and line breaks, which a script writes as \n
        // inside quotes.
        if (*text != w[2]) Fail(l, "text is \"" + *text + "\"");
        return true;
    }
    if (c == "dump") {
        if (!need(1)) return true;
        // Checked again, because the folder may have disappeared since the script was loaded.
        if (auto why = CheckOutputPath(w[1]); !why.empty()) return (Fail(l, why), true);
        // Writes the scene as it stands before this frame's update, so changes caused by a gesture
        // need a wait before the dump.
        if (!Files::WriteAtomic(w[1], SceneDump::Collect().dump(1) + "\n")) Fail(l, "cannot write " + w[1]);
        return true;
    }
    if (c == "screenshot") {
        if (!need(1)) return true;
        if (Application::isHeadless) return (Fail(l, "screenshots need --offscreen or a window"), true);
        if (auto why = CheckPicturePath(w[1]); !why.empty()) return (Fail(l, why), true);
        // Runner::Frame takes the request after drawing. A second request in the same frame would
        // replace this one.
        SceneDump::RequestScreenshot(w[1]);
        // The picture is of this frame: what follows waits for the next one.
        return false;
    }
    Fail(l, "unknown command");
    return true;
}

} // namespace tv
