#pragma once
#include <string>
#include <vector>

namespace tv {

// Scripted input and checks: one command a line, run between frames.
class Script {
public:
    // Checks every line (command, argument count and form); false, with each bad line logged by
    // its number, when one is wrong. A script that fails to load runs nothing.
    bool Load(const std::string& path);
    bool LoadText(const std::string& text, const std::string& source = "script");
    // Called before each frame: issues input for this frame; returns false once the script has
    // ended (all commands done).
    bool BeforeFrame();
    // Called after each frame (release of taps, drags).
    void AfterFrame();
    bool Failed() const { return mFailed; }
    bool Finished() const { return mPc >= mLines.size() && mWaitFrames <= 0 && mWaitSeconds <= 0.0 && mPending.empty(); }
    int ExitCode() const { return mFailed ? 1 : 0; }

private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    struct Pending { // multi-frame gestures
        std::string kind;
        int frame = 0, frames = 1;
        bool moved = false;  // the mouse is where the press starts
        float a[8] = {};
        std::string key;
        double seconds = 0.0; // double: a long wait still counts down by the smallest frame time
    };
    bool RunCommand(const Line& l); // false: wait (a blocking command started)
    void Fail(const Line& l, const std::string& why);
    bool StepPending();

    std::vector<Line> mLines;
    size_t mPc = 0;
    int mWaitFrames = 0;
    double mWaitSeconds = 0.0;
    bool mFailed = false;
    std::string mSource;
    std::vector<Pending> mPending;
};

// closed (when given): false when the line ends inside a quote.
std::vector<std::string> SplitScriptWords(const std::string& line, bool* closed = nullptr);

} // namespace tv
