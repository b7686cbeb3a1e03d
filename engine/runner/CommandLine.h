#pragma once
#include "engine/runner/Runner.h"

#include <string>
#include <vector>

namespace tv {

// The executable's options, each value checked whole.
struct CommandLine {
    RunOptions options;
    bool help = false;
    std::string dumpTexts; // language code: print its texts and stop
    std::string error;     // set: the command line is bad; says why
};

// Every argument is checked, whatever the mode (--help and --dump-texts too).
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

// Whole-word numbers: no sign where none is allowed, no spaces, no trailing text, no overflow.
bool ParseWholeUnsigned(const std::string& s, uint64_t& out);
bool ParseWholeInt(const std::string& s, long lo, long hi, long& out);
bool ParseWholeFloat(const std::string& s, float& out); // finite decimals, no hexadecimal

// A fixed frame time: at most a thousand frames for every second played.
constexpr float kMinFrameTime = 0.001f;
constexpr float kMaxFrameTime = 10.0f;

// Empty when a file can be written at the path (its folder exists, it is no folder), else why not.
std::string CheckOutputPath(const std::string& file);
// The same for a picture, which is always PNG: the name ends in ".png".
std::string CheckPicturePath(const std::string& file);

} // namespace tv
