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

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

// Whole-word numbers: no sign where none is allowed, no spaces, no trailing text, no overflow.
bool ParseWholeUnsigned(const std::string& s, uint64_t& out);
bool ParseWholeInt(const std::string& s, long lo, long hi, long& out);
bool ParseWholeFloat(const std::string& s, float& out); // finite decimals, no hexadecimal

} // namespace tv
