#pragma once
// Plays the real game in this process at random and checks, after every step, the rules a player
// relies on. Every step is a few lines of the --script language, so a run is its own replay.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace explore {

struct Options {
    uint64_t seed = 1;
    double minutes = 1.0;
    long maxSteps = -1;       // -1: until the minutes are up
    std::string out = ".";    // where a replay is written
    std::string platform = "desktop";
    bool editor = false;
    bool firstRunTutorial = false; // false: start past the first-run tutorial (the games' own ones still run)
    bool quiet = false;
    double shrinkMinutes = 3.0; // time for shortening a replay
};

// A step: script lines, or a quit followed by a fresh start (with the start's language).
struct Step {
    std::string lines;
    bool restart = false;
    std::string language; // of the start after a restart
    bool checkIdle = false; // the last step of a run of back keys and close taps
    bool quits = false;     // the game quit during the lines (its own quit control): started again
    bool settles = false;   // a wait before a state is judged stuck
    bool escape = false;    // one of a run of back keys and close taps
};

struct Finding {
    std::string rule;
    std::string detail;
};

// The counters of the statistics the ledger can account for.
struct Counters {
    int64_t cash = 0, coins = 0, points = 0, services = 0, auctions = 0;
};

struct Coverage {
    std::set<std::string> panelsSeen, panelsShown;
    std::set<std::string> gamesPlayed;
    int rides = 0;
    std::map<std::string, int> settled; // by job kind
    int auctionsWon = 0;
    int purchases = 0;
    long actions = 0;
};

// What carries over from one start of the game to the next. Each start runs in a process of its
// own, forked from one that never ran the game: a start after a quit is as fresh as the phone's.
struct State {
    std::vector<Step> steps;        // done so far
    std::vector<Step> plan;         // a replay's steps (empty: choose at random)
    size_t next = 0;                // the next step of the plan
    std::string rng;                // the chooser's generator
    std::string language = "en";
    bool fresh = true;              // the next start is the first in a new folder
    bool afterQuit = false;         // the next start follows a quit
    bool savesAtQuit = false;
    nlohmann::json beforeQuit;
    std::map<std::string, int> paid, tapped;
    long sinceEscape = 0;
    int escapeRound = -1;           // -1: not escaping
    bool wasInRide = false;
    Coverage coverage;
    std::optional<Finding> finding;
    bool crashed = false;
    bool done = false;
    std::vector<long> startFrames; // frames each start waited for the workshop
};

class Explorer {
public:
    explicit Explorer(Options options);
    // Explores until the time is up or a rule breaks; the exit code of the program.
    int Run();

private:
    // ---- the game in this process
    bool StartGame(const std::string& language);
    void StopGame();
    bool RunLines(const std::string& lines); // false once the game asked to quit
    // One start of the game in a child process, from `state` to the next quit (or the end).
    void Segment(State& state, double deadline);
    void SegmentInChild(State& state, double deadline);
    // Plays `state` (random or a plan) from a fresh folder to its end or its first finding.
    void Play(State& state, double deadline);

    // ---- choosing
    Step Pick();
    std::vector<std::pair<double, Step>> Candidates();
    std::optional<Step> EscapeStep();
    bool Idle() const;
    bool WholeEscape() const;

    // ---- rules
    std::optional<Finding> Check(const Step& step);
    std::optional<Finding> CheckOnce(const Step& step);
    std::optional<Finding> CheckMoney();
    std::optional<Finding> CheckStill();
    std::optional<Finding> CheckControls();
    std::optional<Finding> CheckLog();
    std::optional<Finding> CheckStatistics();
    nlohmann::json Snapshot() const;
    void NoteCoverage();

    // ---- replay
    std::optional<Finding> Replay(const std::vector<Step>& steps, std::vector<long>* startFrames);
    std::vector<Step> Shorten(std::vector<Step> steps, const Finding& finding);
    void WriteReplay(const std::vector<Step>& steps, const Finding& finding, const std::vector<long>& startFrames);
    void NewFolder();

    Options mOptions;
    std::mt19937_64 mRng;
    std::string mDataDir, mStartDir; // the play's folder; a copy of it as the play began
    State* mState = nullptr;         // of the running segment
    bool mRunning = false;
    bool mInputBegun = false;
    bool mQuitBroadcast = false; // the game was told it quits
    size_t mLedgerSeen = 0;
    size_t mLogSeen = 0;
    int64_t mCash = 0, mCoins = 0, mPoints = 0;
    Counters mStatsBase;
    size_t mStatsLedger = 0;
};

} // namespace explore
