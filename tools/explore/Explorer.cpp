/*
 * Plays the game at random without a window until a rule breaks or a time or step limit is
 * reached, then shortens the play that broke it and writes it out as scripts. Run calls Segment
 * once for each start of the game; Segment forks a child that restores State, picks or replays
 * steps, checks the rules after them and hands State back as JSON. Each step is logged before it
 * runs, so the play is still known when the child dies. Replay takes the same path with a fixed
 * plan, and Shorten uses it to test whether fewer steps still break the rule.
 */
#include "Explorer.h"
#include "Replay.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/runner/Runner.h"
#include "engine/runner/SceneDump.h"
#include "engine/runner/Script.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelMain.h"
#include "game/workshop/SingleCar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace explore {
namespace {

// Game seconds in one frame, so 50 frames make a second. WriteReplay spells the same 0.02 in its
// command lines; the two must change together or a replay runs at another pace.
constexpr float kDt = 0.02f;
// UI points count y from the bottom while scripts count it from the top, so a centre at (640, 200)
// is tapped at "640 520". Replays are given the same size, or their taps would land elsewhere.
constexpr int kWidth = 1280, kHeight = 720;
constexpr long kEscapeEvery = 120; // steps between two checks that the idle workshop is reachable
// WholeEscape asks for this many escape steps in a row before it lets a check count, so the two
// uses must stay equal.
constexpr int kEscapeRounds = 16; // back keys and close taps such a check may use
const char* const kLanguages[] = {"en", "pl", "de", "fr", "es", "it", "ru", "ja", "zh-CN"};
// Causes that pay once for what they name.
const char* const kOnce[] = {"settlement", "double pay", "auction", "reward"};
// Names of the controls that close what they are on.
const char* const kClosers[] = {"ButtonClose", "Close", "ButtonBack", "Back", "ButtonNo", "No", "ButtonCancel",
                                "Cancel", "ButtonOk", "Ok", "ButtonExit", "Exit"};

// A format with a single conversion ignores the second number, which is why some callers pass a
// plain 0 there. Text beyond 63 characters is cut.
std::string Fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Without a line break find gives npos and the whole text is returned.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// What a shortened play must still break: the same rule in the same place (the figures aside).
bool SameBreak(const Finding& a, const Finding& b) {
    // The place is the text before the first digit: "cash 50" and "cash 70" match, while "cash
    // -50" does not, as the minus sign stays in the text. A detail without digits is compared
    // whole.
    auto place = [](const std::string& d) { return d.substr(0, d.find_first_of("0123456789")); };
    return a.rule == b.rule && place(a.detail) == place(b.detail);
}

// Script coordinates: pixels from the top-left corner.
std::string TapAt(tv::Vec2 input) { return Fmt("tap-at %.0f %.0f", input.x, kHeight - input.y); }

// The whole name must match, with case; a name that merely contains "Close" is not a closer.
bool IsCloser(const std::string& name) {
    for (const char* c : kClosers)
        if (name == c) return true;
    return false;
}

// An object counts as its own descendant, and a null object descends from nothing.
bool Descends(tv::SceneObject* o, tv::SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The right and top edges are outside: x may be 0 to just under 1280, y 0 to just under 720.
bool OnScreen(const tv::Vec2& p) { return p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight; }

// The controls a player could tap now: active, interactable, on screen and taking the tap.
struct Control {
    // A plain pointer, good only until frames run again and may destroy the object. Callers use it
    // at once and keep the path as text.
    tv::SceneObject* object;
    std::string path;
    tv::Vec2 point;
};

// The search begins at the parent, so a scroll view is not inside itself.
bool InsideScrollView(tv::SceneObject* o) {
    for (tv::SceneObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<tv::ScrollRect>()) return true;
    return false;
}

void Controls(std::vector<Control>& tappable, std::vector<Control>& hidden) {
    // Positions are read below, so pending layout changes have to be worked out first.
    tv::UiSystem::RebuildLayouts();
    tv::SceneManager::ForEachComponent([&](tv::Component* c) {
        auto* b = dynamic_cast<tv::Button*>(c);
        if (!b || !b->enabled() || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return;
        tv::SceneObject* o = b->gameObject();
        auto rect = tv::UiSystem::ScreenRectOf(o);
        auto centre = tv::UiSystem::ScreenCenterOf(o);
        // A control without a rectangle or centre on the screen goes in neither list.
        if (!rect || !centre) return;
        Control ctl{o, o->Path(), *centre};
        // Only the centre is probed. The hit may be a child, such as a label on the button, which
        // Descends accepts; a hit on anything else, or none, puts the control in the hidden list.
        tv::SceneObject* hit = tv::UiSystem::Raycast(*centre);
        if (OnScreen(*centre) && hit && Descends(hit, o)) tappable.push_back(ctl);
        else hidden.push_back(ctl);
    });
}

// Places in the scene a tap reaches: colliders the tap's ray hits first. Outside a mini-game only
// the bike's parts and the doors; in one, the game's own objects too.
std::vector<Control> SceneTargets() {
    // Walks the scene tree and keeps a collider when its screen point is on screen, no UI element
    // lies over it and the camera's ray meets that very collider first. Without a main camera
    // there is nothing to aim with and the list is empty.
    std::vector<Control> parts;
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return parts;
    SingleCar* car = Player::mCar.get();
    const bool game = Player::mMiniGame;
    std::function<void(tv::SceneObject*)> walk = [&](tv::SceneObject* o) {
        // An inactive object ends the walk here, as its children are inactive in the hierarchy
        // too.
        if (!o->activeInHierarchy()) return;
        auto* col = o->GetComponent<tv::Collider>();
        if (col && col->enabled() && (game || (car && Descends(o, car->gameObject())) || o->name == "Drzwi")) {
            auto p = tv::SceneDump::ScreenPointOf(o);
            tv::RaycastHit hit;
            if (p && OnScreen(*p) && !tv::UiSystem::Raycast(*p) && tv::Physics::Raycast(cam->ScreenPointToRay(*p), hit) &&
                hit.collider.get() == col)
                parts.push_back({o, o->Path(), *p});
        }
        for (auto& child : o->children()) walk(child.get());
    };
    for (tv::SceneObject* root : tv::SceneManager::AllRoots()) walk(root);
    return parts;
}

// The panel a control belongs to: its nearest ancestor that is one.
tv::SceneObject* OwningPanel(tv::SceneObject* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<Panel>() || o->GetComponent<PanelMain>()) return o;
    return nullptr;
}

// A control of a panel that is shown (not one parked off screen while hidden).
bool Needed(tv::SceneObject* o) {
    Panel::ShowedCount();
    PanelMain::ShowedCount();
    tv::SceneObject* owner = OwningPanel(o);
    // A control under no panel has nothing that could be hiding it, so it counts as needed.
    if (!owner) return true;
    // An object with both components is judged as a Panel; a PanelMain is shown when it is in
    // mShowed.
    if (auto* p = owner->GetComponent<Panel>()) return p->IsListed() && !p->IsHiding();
    auto* m = owner->GetComponent<PanelMain>();
    return std::any_of(PanelMain::mShowed.begin(), PanelMain::mShowed.end(),
                       [m](const tv::Ref<PanelMain>& r) { return r.get() == m; });
}

std::string SceneName() {
    tv::Scene* s = tv::SceneManager::ActiveScene();
    return s ? s->name : "";
}

bool InWorkshop() { return SceneName() == "Main" && Player::mWorkshop; }

bool InRide() { return SceneName() == "Highway" || SceneName() == "Village"; }

// What the player sees, as far as it changes what a tap does: an action's novelty counts per such state.
std::string Signature() {
    Panel::ShowedCount();
    PanelMain::ShowedCount();
    // The order of the shown panels is part of the text, so the same panels opened in another
    // order are another state with its own tap counts.
    std::string s = SceneName();
    for (const auto& p : Panel::mShowed)
        if (p) s += "|" + p->gameObject()->name;
    for (const auto& p : PanelMain::mShowed)
        if (p) s += "|" + p->gameObject()->name;
    if (Player::mCar) s += "|lift";
    if (Player::mMiniGame) s += "|game";
    if (Tutorial::mActive) s += "|tutorial";
    return s;
}

// The panels of the work on a bike on the lift: taking parts off, repairing, putting them back, settling.
bool WorksOnTheBike(const std::string& path) {
    // The slashes on both sides make each name match a whole step of the path: "/PanelLeft/" does
    // not match inside "/PanelLeftRepair/". The panel object itself, at the end of its path, does
    // not match either.
    for (const char* p : {"/PanelLeft/", "/PanelRight/", "/PanelAttachDetach/", "/PanelDetached/", "/PanelReplace/",
                          "/PanelMissingChoose/", "/PanelLeftRepair/", "/PanelEndOrder/", "/PanelRightSingle/",
                          "/PanelVulcanizationAir/", "/PanelMiniGames/"})
        if (path.find(p) != std::string::npos) return true;
    return false;
}

// Drops what changes by itself as time passes.
void DropTimers(nlohmann::json& j) {
    if (j.is_object()) {
        // The loop header does not advance: erase already returns the next entry, so only a kept
        // entry moves the iterator on.
        for (auto it = j.begin(); it != j.end();) {
            std::string k = it.key();
            // Lower case first, so that "mStartTime" is caught by "time" and "mNew" by "mnew".
            std::transform(k.begin(), k.end(), k.begin(), ::tolower);
            if (k.find("time") != std::string::npos || k.find("timer") != std::string::npos ||
                k.find("timing") != std::string::npos || k.find("new") == 0 || k == "mnew")
                it = j.erase(it);
            else {
                DropTimers(*it);
                ++it;
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) DropTimers(e);
    }
}

// Walks both values together and returns the path and figures of the first difference, such as
// "/jobs/mList[2]/price: 10 -> 20", or an empty string when they agree. The path grows in `at`
// with each level.
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
    // Numbers come before the type check because JSON holds 5 and 5.0 as different types.
    // Differences under 0.001 count as equal, which absorbs rounding on the way through a save.
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) < 1e-3 ? "" : at + ": " + a.dump() + " -> " + b.dump();
    if (a.type() != b.type()) return at + ": " + a.dump().substr(0, 120) + " -> " + b.dump().substr(0, 120);
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return at + "/" + it.key() + ": gone";
            auto d = FirstDifference(*it, b[it.key()], at + "/" + it.key());
            if (!d.empty()) return d;
        }
        // The loop above saw just the keys of a; this one finds those that only b has.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) return at + "/" + it.key() + ": new";
        return "";
    }
    if (a.is_array()) {
        // Lengths are compared first, so the loop below can index both arrays alike.
        if (a.size() != b.size())
            return at + ": " + std::to_string(a.size()) + " entries -> " + std::to_string(b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            auto d = FirstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : at + ": " + a.dump().substr(0, 120) + " -> " + b.dump().substr(0, 120);
}


// Seconds on a clock that never goes back. On Linux it is the same for parent and child, so a
// deadline taken before the fork holds after it.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The keys are shared with StepFromJson; both the state file and the step log use this form. A
// field added to Step belongs in both, or it is lost at the next start.
nlohmann::json ToJson(const Step& s) {
    return {{"lines", s.lines}, {"restart", s.restart}, {"language", s.language}, {"checkIdle", s.checkIdle}, {"quits", s.quits},
            {"settles", s.settles}, {"escape", s.escape}};
}

Step StepFromJson(const nlohmann::json& j) {
    // A missing key gives an empty text or false, so a line with fewer fields still reads.
    Step s;
    s.lines = j.value("lines", "");
    s.restart = j.value("restart", false);
    s.language = j.value("language", "");
    s.checkIdle = j.value("checkIdle", false);
    s.quits = j.value("quits", false);
    s.settles = j.value("settles", false);
    s.escape = j.value("escape", false);
    return s;
}

nlohmann::json ToJson(const std::vector<Step>& steps) {
    nlohmann::json a = nlohmann::json::array();
    for (const Step& s : steps) a.push_back(ToJson(s));
    return a;
}

std::vector<Step> StepsFromJson(const nlohmann::json& a) {
    std::vector<Step> steps;
    // Anything but an array gives an empty plan or play.
    if (a.is_array())
        for (const auto& j : a) steps.push_back(StepFromJson(j));
    return steps;
}

nlohmann::json ToJson(const State& st) {
    // All that must outlive the child goes through here and back through FromJson. State::crashed
    // is not among it: Segment sets it in the parent when no state comes back.
    const Coverage& c = st.coverage;
    nlohmann::json j = {{"steps", ToJson(st.steps)},
                        {"plan", ToJson(st.plan)},
                        {"next", st.next},
                        {"rng", st.rng},
                        {"language", st.language},
                        {"fresh", st.fresh},
                        {"afterQuit", st.afterQuit},
                        {"savesAtQuit", st.savesAtQuit},
                        {"beforeQuit", st.beforeQuit},
                        {"paid", st.paid},
                        {"tapped", st.tapped},
                        {"sinceEscape", st.sinceEscape},
                        {"escapeRound", st.escapeRound},
                        {"wasInRide", st.wasInRide},
                        {"done", st.done},
                        {"startFrames", st.startFrames},
                        {"coverage",
                         {{"panelsSeen", c.panelsSeen},
                          {"panelsShown", c.panelsShown},
                          {"gamesPlayed", c.gamesPlayed},
                          {"rides", c.rides},
                          {"settled", c.settled},
                          {"auctionsWon", c.auctionsWon},
                          {"purchases", c.purchases},
                          {"actions", c.actions}}}};
    // Written only when there is a finding; FromJson takes the presence of the key as the sign of
    // one.
    if (st.finding) j["finding"] = {{"rule", st.finding->rule}, {"detail", st.finding->detail}};
    return j;
}

State FromJson(const nlohmann::json& j) {
    State st;
    st.steps = StepsFromJson(j["steps"]);
    st.plan = StepsFromJson(j["plan"]);
    st.next = j.value("next", size_t{0});
    st.rng = j.value("rng", "");
    st.language = j.value("language", "en");
    st.fresh = j.value("fresh", false);
    st.afterQuit = j.value("afterQuit", false);
    st.savesAtQuit = j.value("savesAtQuit", false);
    st.beforeQuit = j.value("beforeQuit", nlohmann::json());
    st.paid = j.value("paid", std::map<std::string, int>{});
    st.tapped = j.value("tapped", std::map<std::string, int>{});
    st.sinceEscape = j.value("sinceEscape", 0L);
    st.escapeRound = j.value("escapeRound", -1);
    st.wasInRide = j.value("wasInRide", false);
    st.done = j.value("done", false);
    st.startFrames = j.value("startFrames", std::vector<long>{});
    const auto& c = j["coverage"];
    st.coverage.panelsSeen = c.value("panelsSeen", std::set<std::string>{});
    st.coverage.panelsShown = c.value("panelsShown", std::set<std::string>{});
    st.coverage.gamesPlayed = c.value("gamesPlayed", std::set<std::string>{});
    st.coverage.rides = c.value("rides", 0);
    st.coverage.settled = c.value("settled", std::map<std::string, int>{});
    st.coverage.auctionsWon = c.value("auctionsWon", 0);
    st.coverage.purchases = c.value("purchases", 0);
    st.coverage.actions = c.value("actions", 0L);
    if (j.contains("finding")) st.finding = Finding{j["finding"].value("rule", ""), j["finding"].value("detail", "")};
    return st;
}

// Reads the game's own counters from the dump. StartGame keeps one reading as the base and
// CheckStatistics compares later ones with it.
Counters Statistics() {
    nlohmann::json st = tv::Dump::Collect().value("statistics", nlohmann::json::object());
    auto count = [&](const char* name) -> int64_t {
        // A statistic the dump does not hold counts as 0.
        return st.contains(name) && st[name].is_object() ? st[name].value("mCount", int64_t{0}) : 0;
    };
    return {count("Cash"), count("Coins"), count("PlayerPoints"), count("Services"), count("Auction")};
}

// The game's executable beside this program.
std::string Torvane() {
    std::error_code ec;
    // The link /proc/self/exe leads to this program, whose folder is taken to hold the game. If it
    // cannot be read, the path is relative to the current folder.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("build/torvane") : (self.parent_path() / "torvane").string();
}

// Each step as the child starts it, one JSON line a step: what a dying child leaves behind.
void AppendStep(const std::string& file, const Step& s) { std::ofstream(file, std::ios::app) << ToJson(s).dump() << "\n"; }

std::vector<Step> ReadStepLog(const std::string& file) {
    std::vector<Step> steps;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions: a line cut short by a dying child comes out as no object and
        // is passed over.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) steps.push_back(StepFromJson(j));
    }
    return steps;
}

} // namespace

// ---------------------------------------------------------------- one start of the game

Explorer::Explorer(Options options) : mOptions(std::move(options)), mRng(mOptions.seed) {}

// Starts the game in mDataDir, runs single frames until the workshop is there and its load screen
// gone, and takes the marks that the later checks measure from. False means that the start failed
// or did not end in the workshop.
bool Explorer::StartGame(const std::string& language) {
    tv::RunOptions o;
    o.dataDir = mDataDir;
    o.seed = mOptions.seed;
    o.dt = kDt;
    o.language = language;
    o.platform = mOptions.platform;
    o.editor = mOptions.editor;
    o.width = kWidth;
    o.height = kHeight;
    // A new start has begun no input frame yet; a value left from the last one would skip
    // BeginFrame.
    mInputBegun = false;
    if (!tv::Runner::StartHeadless(o, GameHooks())) return false;
    mRunning = true;
    // Loading, then the workshop.
    auto loaded = [] {
        tv::SceneObject* screen = tv::SceneManager::Find("/Level/LoadScreen");
        return InWorkshop() && !(screen && screen->activeInHierarchy());
    };
    // Begins at 5 to count the five closing frames in advance: a workshop loaded after 40 frames
    // gives 45, which is what has run in all. The limit of 1500 ends a load that never finishes.
    long frames = 5;
    for (; frames < 1500 && !loaded(); ++frames) RunLines("frames 1");
    RunLines("frames 5");
    if (mState) mState->startFrames.push_back(frames);
    // What was booked or logged while loading lies before these marks, so the checks judge only
    // what comes later.
    mCash = Player::mCash;
    mCoins = Player::mCoins;
    mPoints = Player::mPoints;
    mLedgerSeen = Ledger::Entries().size();
    mLogSeen = tv::Log::Captured().size();
    mStatsBase = Statistics();
    // Stays put for this whole start, unlike mLedgerSeen, because CheckStatistics recounts from
    // here each time.
    mStatsLedger = Ledger::Entries().size();
    return InWorkshop();
}

// Does nothing when no game runs. The quit is broadcast before Shutdown, while the scene still
// stands to hear it, and not a second time if SegmentInChild has already sent it.
void Explorer::StopGame() {
    if (!mRunning) return;
    if (!mQuitBroadcast) tv::SceneManager::BroadcastQuit();
    mQuitBroadcast = false;
    tv::Runner::Shutdown();
    mRunning = false;
}

// As the runner runs a script: commands that do not wait run in the frame of the next one.
bool Explorer::RunLines(const std::string& lines) {
    tv::Script script;
    if (!script.LoadText(lines, "explore")) return true;
    // Returns false only when the game asks to quit. The bound ends a script that would never
    // finish.
    for (int guard = 0; guard < 1000000; ++guard) {
        // BeginFrame runs once per frame, even across calls. After a script such as "tilt 0" with
        // no frame behind it the flag stays set, so the next call does not begin the input afresh
        // before that command has had its frame.
        if (!mInputBegun) {
            tv::Input::BeginFrame();
            mInputBegun = true;
        }
        const bool more = script.BeforeFrame();
        // Asked before `more`, so a quit requested in the last frame of the script is still
        // reported.
        if (tv::Application::quitRequested) return false;
        if (!more) return true;
        tv::Runner::Frame(kDt);
        mInputBegun = false;
        script.AfterFrame();
    }
    return true;
}

// One start of the game, ended by a quit, a finding, the end of the plan or a limit. All that the
// next start needs is left in st, since this process ends afterwards.
void Explorer::SegmentInChild(State& st, double deadline) {
    // The checks, Candidates and NoteCoverage read and write the play through this pointer, so it
    // is set before the game starts.
    mState = &st;
    {
        // The generator goes on where the previous start left it, which makes a play one random
        // series across processes. With no stored text it keeps its seeded state.
        std::istringstream in(st.rng);
        if (!st.rng.empty()) in >> mRng;
    }
    tv::Log::SetEcho(false);
    tv::Log::BeginCapture();
    auto saveRng = [&] {
        std::ostringstream out;
        out << mRng;
        st.rng = out.str();
    };
    if (!StartGame(st.language)) {
        st.finding = Finding{"start", "the game did not start"};
        return;
    }
    if (st.fresh) {
        // This first start serves only to save a folder with the tutorial done. No random number
        // is drawn and no step made, so st.rng can stay as it is; the next Segment begins the
        // play.
        st.fresh = false;
        if (!mOptions.firstRunTutorial) {
            // Past the first-run tutorial: the game's own save at quit keeps it so.
            Player::mTutorial = true;
            StopGame();
            return;
        }
    }
    // A plan means a replay: its steps are taken in order and nothing is chosen.
    const bool replay = !st.plan.empty();
    const std::string log = mDataDir + ".steps";
    {
        // The log is begun again with the steps of the earlier starts, so after a death it holds
        // the whole play and not just this start.
        std::ofstream(log, std::ios::trunc);
        for (const Step& done : st.steps) AppendStep(log, done);
    }
    // The rules a start must keep.
    Step none;
    if ((st.finding = Check(none))) return;
    NoteCoverage();
    while (!st.finding) {
        // The end of the plan ends a replay with st.done set.
        if (replay && st.next >= st.plan.size()) break;
        // A step limit of 0 or more replaces the time limit altogether. The actions counted
        // include those of earlier starts.
        if (!replay && ((mOptions.maxSteps >= 0 && st.coverage.actions >= mOptions.maxSteps) ||
                        (mOptions.maxSteps < 0 && Now() >= deadline)))
            break;
        Step s;
        if (replay) {
            // Moved on before the step runs, so after a quit the next start takes up the step
            // behind it.
            s = st.plan[st.next++];
        } else if (st.escapeRound < 0 && ++st.sinceEscape >= kEscapeEvery) {
            // Only turns outside an escape run are counted: 119 picks, then the 120th turn starts
            // a run at round 0 in place of a pick.
            st.sinceEscape = 0;
            st.escapeRound = 0;
            continue;
        } else if (st.escapeRound >= 0) {
            auto e = EscapeStep();
            // Already idle, in a tutorial or on a ride: the run is given up without a verdict.
            if (!e) {
                st.escapeRound = -1;
                continue;
            }
            s = *e;
            s.escape = true;
            // Rounds run from 0 to 15. The sixteenth step makes the count 16, carries the idle
            // check and ends the run.
            if (++st.escapeRound >= kEscapeRounds) {
                s.checkIdle = true;
                st.escapeRound = -1;
            }
        } else {
            s = Pick();
        }
        // Counted under the state before the tap, with the key that Candidates looks up:
        // signature, blank, path. Steps that do not open with "# " aim at nothing named and are
        // not counted.
        if (s.lines.rfind("# ", 0) == 0) ++st.tapped[Signature() + " " + FirstLine(s.lines.substr(2))];
        if (std::getenv("EXPLORE_TRACE"))
            std::fprintf(stderr, "%ld [%s t%d%s] %s\n", st.coverage.actions, Signature().c_str(), Tutorial::mState,
                         Tutorial::mActive ? "*" : "", s.restart ? ("restart " + s.language).c_str() : FirstLine(s.lines).c_str());
        ++st.coverage.actions;
        // Written before the step runs, so a step that kills the game is the last line of the log.
        AppendStep(log, s);
        if (s.restart) {
            st.steps.push_back(s);
            // Saved on every way to the next start, or it would repeat the draws of this one.
            saveRng();
            RunLines("quit");
        } else if (!RunLines(s.lines)) {
            // Known only after the step has run, so the log line lacks it; the next start writes
            // the log again from st.steps.
            s.quits = true; // the game's own quit control
            st.steps.push_back(s);
            saveRng();
        } else {
            // Added before Check, which may put a waiting step behind it and counts the escape
            // steps from the end of this list.
            st.steps.push_back(s);
            // Only the change into a ride scene counts, so many steps in one ride make one ride.
            if (InRide() && !st.wasInRide) ++st.coverage.rides;
            st.wasInRide = InRide();
            st.finding = Check(s);
            NoteCoverage();
            continue;
        }
        // A quit: the next start checks that what was shown comes back. What the game does as it
        // quits (its save, the ride's earnings so far) belongs to what was shown.
        tv::SceneManager::BroadcastQuit();
        // Tells StopGame that the broadcast is done.
        mQuitBroadcast = true;
        st.savesAtQuit = Player::mTutorial; // the first run saves nothing before its tutorial question
        // Nothing saved: the next start begins the play again, and what paid once may pay again.
        if (!st.savesAtQuit) st.paid.clear();
        // Books what the quit itself paid, while the figures and the ledger can still be read. The
        // next start sets new marks, so a mismatch missed here would not be seen later.
        if ((st.finding = CheckMoney())) {
            StopGame();
            return;
        }
        // Taken after the broadcast and before StopGame; CheckOnce compares it with the state
        // after the next start.
        st.beforeQuit = Snapshot();
        st.afterQuit = true;
        // Only a restart step names a language; after the game's own quit the next start keeps the
        // present one.
        if (s.restart) st.language = s.language;
        StopGame();
        return;
    }
    saveRng();
    // No quit and no finding: the plan or the limit is used up, and Play and Run stop calling
    // Segment.
    st.done = !st.finding;
    StopGame();
}

// Runs one start in a forked child, so a crash ends only the child and every start gets fresh
// globals. The result comes back through a file beside the data folder.
void Explorer::Segment(State& st, double deadline) {
    const std::string file = mDataDir + ".state.json";
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        SegmentInChild(st, deadline);
        nlohmann::json j = ToJson(st);
        std::ofstream(file) << j.dump();
        // _exit runs no destructors or exit handlers and flushes no streams, so the output is
        // flushed by hand.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    // A step the child was in when it died is the last of its plan or its choice: the child
    // writes every step as it starts it.
    int status = 0;
    waitpid(pid, &status, 0);
    // A missing or cut file parses to a discarded value, not an exception, and is then treated
    // like a death of the child.
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::error_code ec;
    // Removed at once, so a later child that dies cannot be credited with this state.
    std::filesystem::remove(file, ec);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && j.is_object()) {
        st = FromJson(j);
        return;
    }
    // The game died: what the child had done is in its step log.
    st.crashed = true;
    st.finding = Finding{"crash", WIFSIGNALED(status) ? "the game died of signal " + std::to_string(WTERMSIG(status))
                                                      : "the game exited with " + std::to_string(WEXITSTATUS(status))};
    // Only the steps come from the log. Coverage and the rest of st stay as they were before this
    // start, since the child's copy died with it.
    st.steps = ReadStepLog(mDataDir + ".steps");
}

void Explorer::Play(State& st, double deadline) {
    while (!st.finding && !st.done) Segment(st, deadline);
}

// ---------------------------------------------------------------- choosing

std::vector<std::pair<double, Step>> Explorer::Candidates() {
    // Lists what could be done now, each with a weight; Pick draws one. Weights matter only
    // against each other and need no fixed sum. Every entry may draw from mRng even if it is not
    // picked, so adding, removing or reordering entries changes what a given seed plays.
    std::vector<std::pair<double, Step>> c;
    auto add = [&](double w, std::string lines) {
        Step s;
        s.lines = std::move(lines);
        c.push_back({w, s});
    };
    std::uniform_real_distribution<float> x(0.0f, kWidth), y(0.0f, kHeight);

    std::vector<Control> tappable, hidden;
    Controls(tappable, hidden);
    // With EXPLORE_TRACE set to 2 the controls are listed too, and for each hidden one what the
    // tap would hit instead.
    if (const char* t = std::getenv("EXPLORE_TRACE"); t && std::string(t) == "2") {
        for (const Control& ctl : tappable) std::fprintf(stderr, "   tappable %s\n", ctl.path.c_str());
        for (const Control& ctl : hidden) {
            tv::SceneObject* hit = tv::UiSystem::Raycast(ctl.point);
            std::fprintf(stderr, "   hidden %s (%.0f,%.0f) under %s\n", ctl.path.c_str(), ctl.point.x, ctl.point.y,
                         hit ? hit->Path().c_str() : "-");
        }
    }
    const std::string sig = Signature();
    // An untried control weighs 11, after one tap 6, after nine taps 2, and it never falls to 1,
    // so old controls stay in play. Counts are per signature: the same button is new again once
    // another panel is open.
    auto novelty = [&](const std::string& path) { return 1.0 + 10.0 / (1.0 + mState->tapped[sig + " " + path]); };
    const bool lift = Player::mCar && InWorkshop();
    const bool game = Player::mMiniGame;
    for (const Control& ctl : tappable) {
        double w = novelty(ctl.path);
        // The first case that fits is the only one applied. A new closer weighs 11 * 0.4 = 4.4
        // even on a bike panel, where another new control weighs 11 * 5 = 55.
        if (IsCloser(ctl.object->name)) w *= 0.4; // the escape runs close them often enough
        else if (lift && !game && (ctl.object->name == "ButtonDelete" || ctl.path.find("/PanelRightSingle/") != std::string::npos))
            w *= 0.2; // the bike off the lift: the work on it ends
        else if ((lift || game) && WorksOnTheBike(ctl.path)) w *= 5.0;
        else if (lift && ctl.path.find("/PanelTop/") != std::string::npos) w *= 0.3; // away from the bike
        // The first line is the name that SegmentInChild counts the tap under. The frames after it
        // give the game time to answer before the rules are checked.
        add(w, "# " + ctl.path + "\n" + TapAt(ctl.point) + "\nframes 4");
    }
    // A blind tap reaches what no list names; it weighs ten times as much while a tutorial is
    // active.
    add(Tutorial::mActive ? 3.0 : 0.3, Fmt("tap-at %.0f %.0f", x(mRng), y(mRng)) + "\nframes 4");
    if (InWorkshop()) {
        const std::vector<Control> targets = SceneTargets();
        // With a bike on the lift an untried part weighs 1.5 * 11 = 16.5, in a mini-game 22,
        // otherwise 5.5.
        const double scale = game ? 2.0 : lift ? 1.5 : 0.5;
        for (const Control& t : targets) add(scale * novelty(t.path), "# " + t.path + "\n" + TapAt(t.point) + "\nframes 15");
        // A mini-game's gestures, aimed at its own objects: drag, hold, circle and rotate.
        if (game && !targets.empty()) {
            // The remainder needs at least one target, which the condition above ensures. Two
            // picks may be the same object.
            auto pick = [&] { return targets[mRng() % targets.size()]; };
            auto at = [](tv::Vec2 p) { return Fmt("%.0f %.0f", p.x, kHeight - p.y); };
            std::uniform_int_distribution<int> frames(5, 60), radius(30, 160), turns(1, 3);
            const Control from = pick(), to = pick(), hold = pick(), round = pick(), spin = pick(), swipe = pick();
            const tv::Vec2 elsewhere{x(mRng), y(mRng)};
            add(4.0, "# " + from.path + "\ndrag " + at(from.point) + " " + at(to.point) + " " + std::to_string(frames(mRng)) +
                         "\nframes 3");
            add(2.0, "# " + swipe.path + "\ndrag " + at(swipe.point) + " " + at(elsewhere) + " " +
                         std::to_string(frames(mRng)) + "\nframes 3");
            // A drag from a point to itself is a hold. It lasts 20 + 3 * (5 to 60), so 35 to 200
            // frames.
            add(2.0, "# " + hold.path + "\ndrag " + at(hold.point) + " " + at(hold.point) + " " +
                         std::to_string(20 + frames(mRng) * 3) + "\nframes 3");
            // One to three turns, negative half of the time, over 25 to 80 frames.
            add(1.5, "# " + round.path + "\ncircle " + at(round.point) + " " + std::to_string(radius(mRng)) + " " +
                         (mRng() % 2 ? "" : "-") + std::to_string(turns(mRng)) + " " + std::to_string(20 + frames(mRng)) +
                         "\nframes 3");
            add(1.0, "# " + spin.path + "\nrotate " + at(spin.point) + " 120 " +
                         std::to_string(std::uniform_int_distribution<int>(-270, 270)(mRng)) + " 30\nframes 3");
        }
    }
    auto pointLine = [&](const char* cmd, std::string rest) { return std::string(cmd) + " " + rest; };
    // Gestures aimed at nothing in particular: thirty times likelier in a mini-game than
    // elsewhere.
    const double gesture = game ? 3.0 : 0.1;
    add(gesture, pointLine("drag", Fmt("%.0f %.0f", x(mRng), y(mRng)) + " " + Fmt("%.0f %.0f", x(mRng), y(mRng)) + " " +
                                        std::to_string(std::uniform_int_distribution<int>(3, 40)(mRng))) +
                     "\nframes 3");
    // The centre lies between the middle of the screen and a sixth of its size further on: x from
    // 640 to about 853, y from 360 to 480.
    add(gesture * 0.5, pointLine("circle", Fmt("%.0f %.0f", kWidth / 2.0 + x(mRng) / 6, kHeight / 2.0 + y(mRng) / 6) + " 120 " +
                                               (mRng() % 2 ? "2" : "-2") + " 60") +
                           "\nframes 3");
    add(gesture * 0.3, pointLine("rotate", Fmt("%.0f %.0f", kWidth / 2.0, kHeight / 2.0) + " 150 " +
                                               std::to_string(std::uniform_int_distribution<int>(-180, 180)(mRng)) + " 30") +
                           "\nframes 3");
    add(0.1, pointLine("pinch", Fmt("%.0f %.0f", kWidth / 2.0, kHeight / 2.0) + " " + (mRng() % 2 ? "100 400" : "400 100") + " 20") +
                 "\nframes 3");
    add(game ? 1.0 : 0.1, "hold space " + std::to_string(std::uniform_int_distribution<int>(1, 4)(mRng)) + "\nframes 2");
    add(0.3, "key escape\nframes 4");
    if (InRide()) {
        const char* keys[] = {"left", "right", "up", "down"};
        add(4.0, std::string("hold ") + keys[mRng() % 4] + " " + std::to_string(std::uniform_int_distribution<int>(1, 3)(mRng)) +
                     "\nframes 2");
        // The tilt is put back to 0 at the end, or it would go on acting in later steps.
        add(1.0, "tilt " + Fmt("%.2f", std::uniform_real_distribution<double>(-0.8, 0.8)(mRng), 0) + "\nseconds 2\ntilt 0");
        add(1.0, "seconds 5");
    }
    // What a phone brings.
    add(0.05, "pause\nframes 5\nresume\nframes 3");
    const char* answers[] = {"finished", "skipped", "failed"};
    add(0.1, std::string("ad ") + answers[mRng() % 3] + "\nframes 5");
    add(0.03, std::string("ping ") + (mRng() % 3 ? std::to_string(20 + mRng() % 400) : "none") + "\nframes 2");
    add(0.03, std::string("signin ") + (mRng() % 2 ? "ok" : "fail") + "\nframes 2");
    add(0.1, "seconds " + std::to_string(std::uniform_int_distribution<int>(5, 120)(mRng)));
    add(0.01, "seconds " + std::to_string(std::uniform_int_distribution<int>(300, 1800)(mRng)));
    {
        Step s;
        s.restart = true;
        // One restart in four draws a language from the list, which may be the present one; the
        // others keep it.
        s.language = mRng() % 4 == 0 ? kLanguages[mRng() % std::size(kLanguages)] : mState->language;
        c.push_back({0.03, s});
    }
    return c;
}

// Draws one step with a chance in proportion to its weight. With weights 11, 3 and 1 and r = 12,
// the first leaves 1 and the second takes it below 0, so the second is chosen.
Step Explorer::Pick() {
    auto c = Candidates();
    double total = 0;
    for (auto& [w, s] : c) total += w;
    double r = std::uniform_real_distribution<double>(0.0, total)(mRng);
    for (auto& [w, s] : c) {
        if ((r -= w) <= 0) return s;
    }
    // Reached only if rounding leaves a little of r over. The list is not empty, because
    // Candidates adds several entries in every state.
    return c.back().second;
}

// ---------------------------------------------------------------- rules

nlohmann::json Explorer::Snapshot() const {
    // Picks from the dump what a quit and a start must bring back. It is taken on both sides of a
    // restart and compared by FirstDifference, so whatever a start may rightly change has to be
    // left out or put in one form here.
    nlohmann::json all = tv::Dump::Collect();
    nlohmann::json s;
    nlohmann::json player = all.value("player", nlohmann::json::object());
    // Keys the dump does not hold are left out, so one that vanishes in a restart is reported as
    // gone.
    for (const char* k : {"mCash", "mCoins", "mLevel", "mPoints", "mPointsLevelUp", "mPointsLevelUpStep", "mWorkshopBonus"})
        if (player.contains(k)) s["player"][k] = player[k];
    nlohmann::json jobs = all.value("jobs", nlohmann::json::object());
    for (const char* k : {"mList", "workshop", "parking"})
        if (jobs.contains(k)) s["jobs"][k] = jobs[k];
    // While its bike is ridden the lift's job waits in the parking, where a start puts it (first).
    nlohmann::json& lift = s["jobs"]["workshop"];
    // The reference stays good while "parking" is added beside it, since a JSON object is a
    // std::map and its entries do not move.
    if (lift.is_object() && lift.value("mStatus", "") == "Parking") {
        nlohmann::json& parking = s["jobs"]["parking"];
        if (!parking.is_array()) parking = nlohmann::json::array();
        // Inserting copies the job, so the lift's own entry can be emptied afterwards.
        parking.insert(parking.begin(), lift);
        lift = nullptr;
    }
    for (const char* k : {"career", "tasks", "statistics"})
        if (all.contains(k)) s[k] = all[k];
    // The rewards taken are a record of this run of the game, not kept by the saves.
    if (s.contains("tasks") && s["tasks"].is_object()) s["tasks"].erase("collected");
    // Last, so that it reaches everything gathered above.
    DropTimers(s);
    return s;
}

// Each captured line is judged once: mLogSeen moves past the harmless ones and stops at the first
// error.
std::optional<Finding> Explorer::CheckLog() {
    const auto& lines = tv::Log::Captured();
    for (; mLogSeen < lines.size(); ++mLogSeen)
        if (lines[mLogSeen].level == tv::LogLevel::Error) return Finding{"error", lines[mLogSeen].text};
    return std::nullopt;
}

// Adds up the ledger entries since the last check and compares them with how far the player's
// figures have moved. If cash went from 100 to 150, the new entries must sum to 50. Coverage of
// settlements, auctions and purchases is counted in the same pass, as each entry is seen once.
std::optional<Finding> Explorer::CheckMoney() {
    const auto& entries = Ledger::Entries();
    int64_t cash = 0, coins = 0, points = 0;
    for (; mLedgerSeen < entries.size(); ++mLedgerSeen) {
        const LedgerEntry& e = entries[mLedgerSeen];
        cash += e.cash;
        coins += e.coins;
        points += e.points;
        if (e.cause == "none")
            return Finding{"money", "a change without a cause: cash " + std::to_string(e.cash) + ", coins " +
                                        std::to_string(e.coins) + ", points " + std::to_string(e.points)};
        for (const char* once : kOnce) {
            if (e.cause != once) continue;
            // Counted by cause and id together in the State, which outlives the process, so a
            // reward taken again after a restart is caught too.
            if (++mState->paid[e.cause + " " + e.id] > 1)
                return Finding{"money", e.cause + " " + e.id + " paid again (cash " + std::to_string(e.cash) + ", coins " +
                                            std::to_string(e.coins) + ")"};
        }
        if (e.cause == "settlement") {
            // The kind is the part of the id before the first dash: "kind-7" counts as "kind". An
            // id without a dash counts whole.
            ++mState->coverage.settled[e.id.substr(0, e.id.find('-'))];
        }
        if (e.cause == "auction") ++mState->coverage.auctionsWon;
        if (e.cause == "purchase") ++mState->coverage.purchases;
    }
    const int64_t dc = Player::mCash - mCash, dk = Player::mCoins - mCoins, dp = Player::mPoints - mPoints;
    // The marks move on before the comparison, so the next check measures from here.
    mCash = Player::mCash;
    mCoins = Player::mCoins;
    mPoints = Player::mPoints;
    if (dc != cash || dk != coins || dp != points)
        return Finding{"money", "figures changed by cash " + std::to_string(dc) + ", coins " + std::to_string(dk) +
                                    ", points " + std::to_string(dp) + " while the ledger holds " + std::to_string(cash) +
                                    ", " + std::to_string(coins) + ", " + std::to_string(points)};
    return std::nullopt;
}

std::optional<Finding> Explorer::CheckStill() {
    const bool offer = [] {
        nlohmann::json all = tv::Dump::Collect();
        return all.contains("ride") && all["ride"].is_object() && all["ride"].value("offerOpen", false);
    }();
    // The continue offer of a ride is the one state in which another time scale is accepted.
    if (tv::Time::timeScale != 1.0f && !offer)
        return Finding{"stuck", "time scale " + Fmt("%.2f", tv::Time::timeScale, 0) + " outside the ride's continue offer"};
    if (InWorkshop() && Player::mMiniGame) {
        nlohmann::json all = tv::Dump::Collect();
        // Three things account for the flag: an open mini-game, an open bench or the shown repair
        // panel. With none of them the flag has been left behind.
        const bool game = all["minigame"].value("open", nlohmann::json()).is_string();
        const auto& bench = all["workshop"]["bench"];
        const bool benchOpen = bench.is_object() && bench.value("open", false);
        const bool repair = all["workshop"]["panels"]["repair"].value("shown", false);
        if (!game && !benchOpen && !repair) return Finding{"stuck", "Player.mMiniGame is set with no game open"};
    }
    return std::nullopt;
}

// The statistics count what the ledger holds since the start: cash earned, coins earned,
// points, jobs settled and auctions won.
std::optional<Finding> Explorer::CheckStatistics() {
    // Starts from the counters read at this start and adds every ledger entry since then, from the
    // beginning each time.
    Counters want = mStatsBase;
    const auto& entries = Ledger::Entries();
    for (size_t i = mStatsLedger; i < entries.size(); ++i) {
        const LedgerEntry& e = entries[i];
        want.cash += e.earned;
        // Only coins gained count: entries of +5, -3 and +2 raise the expected figure by 7. Cash
        // uses the entry's own `earned` for the same purpose.
        if (e.coins > 0) want.coins += e.coins;
        want.points += e.points;
        if (e.cause == "settlement") ++want.services;
        if (e.cause == "auction") ++want.auctions;
    }
    const Counters got = Statistics();
    const std::pair<const char*, std::pair<int64_t, int64_t>> rows[] = {
        {"Cash", {got.cash, want.cash}},           {"Coins", {got.coins, want.coins}},
        {"PlayerPoints", {got.points, want.points}}, {"Services", {got.services, want.services}},
        {"Auction", {got.auctions, want.auctions}}};
    for (const auto& [name, v] : rows)
        if (v.first != v.second)
            return Finding{"statistics", std::string("the ") + name + " statistic counts " + std::to_string(v.first) +
                                             " where the ledger gives " + std::to_string(v.second)};
    return std::nullopt;
}

// Judges active controls that a tap does not reach. Scrolled-out and hidden-panel controls are
// allowed, as is one under another panel; being off screen alone or covered within its own panel
// is not.
std::optional<Finding> Explorer::CheckControls() {
    if (!InWorkshop()) return std::nullopt;
    std::vector<Control> tappable, hidden;
    Controls(tappable, hidden);
    for (const Control& c : hidden) {
        if (InsideScrollView(c.object) || !Needed(c.object)) continue;
        tv::SceneObject* hit = tv::UiSystem::Raycast(c.point);
        tv::SceneObject* panel = OwningPanel(c.object);
        // A panel slid off the screen is hidden: only a control outside its shown panel is lost.
        auto panelCentre = panel ? tv::UiSystem::ScreenCenterOf(panel) : std::nullopt;
        // With no panel, or with a panel whose centre is on screen, a control at x = 1300 is lost,
        // as the screen ends at 1280.
        if (!OnScreen(c.point) && (!panelCentre || OnScreen(*panelCentre)))
            return Finding{"controls", c.path + " is active but off screen"};
        // Taken by another element of its own panel: drawn over it where the player needs it.
        if (hit && panel && Descends(hit, panel) && !Descends(hit, c.object))
            return Finding{"controls", c.path + " is covered by " + hit->Path()};
    }
    // While a panel is on its way out there may be nothing to tap for a moment, which is no
    // finding.
    const bool hiding = std::any_of(Panel::mShowed.begin(), Panel::mShowed.end(),
                                    [](const tv::Ref<Panel>& p) { return p && p->IsHiding(); });
    if (tappable.empty() && !Tutorial::mActive && !hiding)
        return Finding{"stuck", "no control can be tapped (shown: " + tv::Dump::Collect()["ui"]["mShowed"].dump() + ")"};
    return std::nullopt;
}

// The run of back keys and close taps ending in the current step is whole (a shortened play may
// have lost some of it, and then proves nothing).
bool Explorer::WholeEscape() const {
    // Counts back from the latest step. A settling wait between two escape steps is not marked as
    // escape and ends the count, so that run gives no verdict.
    const auto& steps = mState->steps;
    long run = 0;
    for (auto it = steps.rbegin(); it != steps.rend() && it->escape; ++it) ++run;
    return run >= kEscapeRounds;
}

// Idle is the goal of an escape run: the workshop with no panel of either kind shown and no
// mini-game.
bool Explorer::Idle() const {
    return InWorkshop() && Panel::mShowed.empty() && PanelMain::mShowed.empty() && !Player::mMiniGame;
}

// From any state a bounded run of back keys and close controls reaches the idle workshop.
std::optional<Step> Explorer::EscapeStep() {
    // Nothing is left to escape from, or the state is one that back keys and closers are not
    // expected to end.
    if (Idle() || Tutorial::mActive || InRide()) return std::nullopt;
    std::vector<Control> tappable, hidden;
    Controls(tappable, hidden);
    Step s;
    // With no close control to tap (one may be on its way in), now a wait, now the back key.
    s.lines = mState->escapeRound % 2 ? "key escape\nframes 10" : "frames 20";
    // Any closer replaces the wait or back key set above. Without the break each one overwrites
    // the last, so even rounds take the last closer and odd rounds the first; a closer that leads
    // nowhere cannot use up the whole run.
    for (const Control& c : tappable)
        if (IsCloser(c.object->name)) {
            s.lines = "# " + c.path + "\n" + TapAt(c.point) + "\nframes 20";
            if (mState->escapeRound % 2) break; // now the first closer, now the last
        }
    return s;
}

// A state that may pass by itself (a scene change, a panel on its way out) is judged again
// after a few seconds of play, which are a step of the play too.
std::optional<Finding> Explorer::Check(const Step& step) {
    auto f = CheckOnce(step);
    // Only "stuck" may pass by itself. A step that carries the idle check is final, and one that
    // was itself the wait must not start another.
    if (!f || f->rule != "stuck" || step.checkIdle || step.settles) return f;
    // A replay adds no steps of its own. If the plan holds the wait next, the verdict is left to
    // it; if shortening took the wait out, the finding stands now.
    if (!mState->plan.empty()) {
        const bool waits = mState->next < mState->plan.size() && mState->plan[mState->next].settles;
        return waits ? std::nullopt : f;
    }
    Step wait;
    wait.lines = "seconds 3";
    wait.settles = true;
    // Logged and stored like a chosen step, so a replay contains the same wait and a crash during
    // it is on record.
    AppendStep(mDataDir + ".steps", wait);
    mState->steps.push_back(wait);
    RunLines(wait.lines);
    return CheckOnce(wait);
}

std::optional<Finding> Explorer::CheckOnce(const Step& step) {
    // The order decides which finding is reported when several rules break, and it is kept stable
    // because SameBreak compares the rule. The log comes first, as an error often explains the
    // rest.
    if (auto f = CheckLog()) return f;
    if (auto f = CheckMoney()) return f;
    if (mState->afterQuit && mState->savesAtQuit) {
        // Cleared at once: only the first check after a start compares, before play changes the
        // state. When the quit saved nothing there is nothing to compare.
        mState->afterQuit = false;
        nlohmann::json now = Snapshot();
        if (!InWorkshop()) return Finding{"restart", "the workshop did not come back after a start"};
        auto d = FirstDifference(mState->beforeQuit, now);
        if (!d.empty()) return Finding{"restart", "after a quit and a start " + d};
    }
    if (auto f = CheckStatistics()) return f;
    if (auto f = CheckStill()) return f;
    if (auto f = CheckControls()) return f;
    // Judged only on the last step of a whole escape run, and not if a tutorial or a ride has
    // begun meanwhile.
    if (step.checkIdle && WholeEscape() && !Idle() && !Tutorial::mActive && !InRide()) {
        nlohmann::json ui = tv::Dump::Collect()["ui"];
        return Finding{"stuck", "the idle workshop is not reached by " + std::to_string(kEscapeRounds) +
                                    " back keys and close taps (shown: " + ui["mShowed"].dump() + ", pages: " +
                                    ui["pagesShowed"].dump() + ", mMiniGame " + (Player::mMiniGame ? "set" : "clear") + ")"};
    }
    return std::nullopt;
}

void Explorer::NoteCoverage() {
    // A std::function because the lambda calls itself. Inactive objects are walked as well: they
    // fill panelsSeen, while panelsShown takes only active ones, and Run reports the difference.
    std::function<void(tv::SceneObject*)> walk = [&](tv::SceneObject* o) {
        if (o->GetComponent<Panel>() || o->GetComponent<PanelMain>()) {
            mState->coverage.panelsSeen.insert(o->name);
            if (o->activeInHierarchy()) mState->coverage.panelsShown.insert(o->name);
        }
        for (auto& child : o->children()) walk(child.get());
    };
    for (tv::SceneObject* root : tv::SceneManager::AllRoots()) walk(root);
    nlohmann::json all = tv::Dump::Collect();
    if (all["minigame"].value("open", nlohmann::json()).is_string()) mState->coverage.gamesPlayed.insert(all["minigame"]["open"]);
    // The bench is not listed under "minigame", so it is added to the games played by hand.
    const auto& bench = all["workshop"]["bench"];
    if (bench.is_object() && bench.value("open", false)) mState->coverage.gamesPlayed.insert("UnitRepair");
}

// ---------------------------------------------------------------- replay

void Explorer::NewFolder() {
    std::error_code ec;
    // The earlier folder and its step log go first; on the first call there is none.
    if (!mDataDir.empty()) {
        std::filesystem::remove_all(mDataDir, ec);
        std::filesystem::remove(mDataDir + ".steps", ec);
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("torvane-explore-" + std::to_string(mOptions.seed) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    mDataDir = mkdtemp(buf.data()) ? buf.data() : pattern;
}

// Plays the steps from a new folder with a State of its own and returns what broke, or nothing.
// The frames of each start go to startFrames when it is given.
std::optional<Finding> Explorer::Replay(const std::vector<Step>& steps, std::vector<long>* startFrames) {
    NewFolder();
    State st;
    st.plan = steps;
    // The deadline of 0 is not looked at while a plan is followed.
    Play(st, 0);
    if (startFrames) *startFrames = st.startFrames;
    return st.finding;
}

// Cuts out runs of steps and keeps each cut after which the same rule still breaks in the same
// place. With 8 steps it tries to drop 4 at a time, then 2, then 1. When the time is up it returns
// the shortest play found so far.
std::vector<Step> Explorer::Shorten(std::vector<Step> steps, const Finding& finding) {
    const double until = Now() + mOptions.shrinkMinutes * 60.0;
    size_t chunk = std::max<size_t>(1, steps.size() / 2);
    while (Now() < until) {
        bool removed = false;
        for (size_t at = 0; at < steps.size() && Now() < until;) {
            std::vector<Step> trial(steps.begin(), steps.begin() + static_cast<long>(at));
            // The steps before the chunk and those after it. The min keeps the last, shorter chunk
            // inside the list.
            trial.insert(trial.end(), steps.begin() + static_cast<long>(std::min(steps.size(), at + chunk)), steps.end());
            auto f = Replay(trial, nullptr);
            if (f && SameBreak(*f, finding)) {
                // `at` stays where it is, because the steps behind the cut have moved up to it.
                steps = std::move(trial);
                removed = true;
                if (!mOptions.quiet) std::fprintf(stderr, "explore: shortened to %zu steps\n", steps.size());
            } else {
                at += chunk;
            }
        }
        // A pass over single steps that removes nothing means that no one step can be spared.
        // After a successful pass the same chunk size is tried again, as one cut may make another
        // possible.
        if (chunk == 1 && !removed) break;
        if (!removed) chunk = std::max<size_t>(1, chunk / 2);
    }
    return steps;
}

// Writes one script for each start of the game and a shell script that runs them in order on one
// data folder, so that saves carry over from part to part.
void Explorer::WriteReplay(const std::vector<Step>& steps, const Finding& finding, const std::vector<long>& startFrames) {
    std::filesystem::create_directories(mOptions.out);
    const std::string name = "explore-" + std::to_string(mOptions.seed);
    const std::string base = mOptions.out + "/" + name;
    // Each start waits for the workshop as the explorer did (the first start past the tutorial is
    // the data folder's).
    const std::vector<ReplayPart> parts = SplitAtQuits(steps, startFrames, mOptions.firstRunTutorial ? 0 : 1);
    std::ofstream sh(base + ".sh");
    sh << "#!/bin/sh\n# explore --seed " << mOptions.seed << ": " << finding.rule << ": " << finding.detail << "\n"
       << "# Replays from a fresh data folder (TORVANE names another build of the game).\n"
       << "here=$(dirname \"$0\")\nT=${TORVANE:-" << Torvane() << "}\nD=$(mktemp -d)\n";
    if (!mOptions.firstRunTutorial) {
        // The folder as the play began: past the first-run tutorial.
        std::error_code ec;
        std::filesystem::remove_all(base + "-data", ec);
        std::filesystem::create_directories(base + "-data");
        // mStartDir was copied by Run after the first start, the one that only got past the
        // tutorial.
        std::filesystem::copy(mStartDir, base + "-data", std::filesystem::copy_options::recursive, ec);
        sh << "cp -R \"$here/" << name << "-data/.\" \"$D/\"\n";
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        // Numbered from 1 only when there are several parts: "explore-7.txt" alone, or
        // "explore-7-1.txt" and "explore-7-2.txt".
        const std::string file = base + (parts.size() > 1 ? "-" + std::to_string(i + 1) : "") + ".txt";
        std::ofstream f(file);
        f << "# explore --seed " << mOptions.seed << (parts.size() > 1 ? " part " + std::to_string(i + 1) : "") << ": "
          << finding.rule << ": " << finding.detail << "\n"
          << parts[i].lines;
        // These options mirror the ones StartGame sets. Seed, step and size must agree, or the
        // recorded taps meet another game.
        sh << "\"$T\" --headless --dt 0.02 --seed " << mOptions.seed << " --size " << kWidth << "x" << kHeight
           << " --platform " << mOptions.platform << (mOptions.editor ? " --editor" : "") << " --language " << parts[i].language
           << " --data-dir \"$D\" --script \"$here/" << std::filesystem::path(file).filename().string() << "\"\n";
        std::printf("explore: replay %s\n", file.c_str());
    }
    std::filesystem::permissions(base + ".sh", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
    std::printf("explore: run all parts with %s.sh\n", base.c_str());
}

// ---------------------------------------------------------------- the run

int Explorer::Run() {
    // The time limit covers the exploring only; shortening has a limit of its own.
    const double deadline = Now() + mOptions.minutes * 60.0;
    NewFolder();
    State st;
    {
        // The parent draws nothing itself. It hands the seeded generator to the first child as
        // text and gets it back after each start.
        std::ostringstream out;
        out << mRng;
        st.rng = out.str();
    }
    double lastReport = Now();
    while (!st.finding && !st.done) {
        Segment(st, deadline);
        // Taken after the first Segment. Without the first-run tutorial in play, that start made
        // no steps, so the copy is the folder from which the play proper begins.
        if (mStartDir.empty()) {
            // The folder as play begins (a replay starts from a copy of it).
            mStartDir = mDataDir + "-start";
            std::error_code ec;
            std::filesystem::copy(mDataDir, mStartDir, std::filesystem::copy_options::recursive, ec);
        }
        // Checked between two starts, so a long start can delay the report beyond 30 seconds.
        if (!mOptions.quiet && Now() - lastReport > 30) {
            lastReport = Now();
            std::fprintf(stderr, "explore: %ld actions, %zu of %zu panels, %zu games\n", st.coverage.actions,
                         st.coverage.panelsShown.size(), st.coverage.panelsSeen.size(), st.coverage.gamesPlayed.size());
        }
    }
    const Coverage reached = st.coverage;
    if (st.finding) {
        std::printf("explore: seed %llu broke a rule after %ld actions: %s: %s\n",
                    static_cast<unsigned long long>(mOptions.seed), reached.actions, st.finding->rule.c_str(),
                    st.finding->detail.c_str());
        std::vector<Step> steps = Shorten(st.steps, *st.finding);
        std::vector<long> startFrames;
        // The shortened play runs once more for its own frame counts and finding. If it does not
        // break this time, the scripts carry the original finding.
        auto again = Replay(steps, &startFrames);
        WriteReplay(steps, again ? *again : *st.finding, startFrames);
    }
    std::error_code ec;
    std::filesystem::remove_all(mDataDir, ec);
    std::filesystem::remove(mDataDir + ".steps", ec);
    // The start folder is no longer needed, as WriteReplay has put its own copy beside the
    // scripts.
    if (!mStartDir.empty()) std::filesystem::remove_all(mStartDir, ec);

    int jobs = 0;
    std::string kinds;
    for (auto& [k, n] : reached.settled) {
        jobs += n;
        kinds += (kinds.empty() ? "" : ", ") + k + " " + std::to_string(n);
    }
    std::string games;
    for (auto& g : reached.gamesPlayed) games += (games.empty() ? "" : ", ") + g;
    std::string unseen;
    for (auto& p : reached.panelsSeen)
        if (!reached.panelsShown.count(p)) unseen += (unseen.empty() ? "" : ", ") + p;
    std::printf("explore: panels never shown: %s\n", unseen.empty() ? "none" : unseen.c_str());
    std::printf("explore: games played: %s\n", games.empty() ? "none" : games.c_str());
    std::printf("explore: jobs settled: %s; auctions won %d; purchases %d\n", kinds.empty() ? "none" : kinds.c_str(),
                reached.auctionsWon, reached.purchases);
    std::printf("explore: %ld actions, %zu of %zu panels, %zu of 7 games, %d rides, %d jobs settled, %d findings\n",
                reached.actions, reached.panelsShown.size(), reached.panelsSeen.size(), reached.gamesPlayed.size(),
                reached.rides, jobs, st.finding ? 1 : 0);
    // The exit code: 1 when a rule broke, 0 when the limit was reached without a finding.
    return st.finding ? 1 : 0;
}

} // namespace explore
