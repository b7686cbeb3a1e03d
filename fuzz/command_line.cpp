// The command-line parser: the input is the arguments separated by NUL bytes. What it takes is
// within every option's range, and the same options written out parse to the same.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/runner/CommandLine.h"

namespace {

// Splits the input at each NUL byte and keeps empty pieces, so "a\0\0b" gives "a", "" and "b", and
// a NUL at the very end adds one empty argument.
std::vector<std::string> Args(std::string_view bytes) {
    std::vector<std::string> args;
    size_t start = 0;
    // The comparison includes the size itself: after a trailing NUL, start equals the size and one
    // last empty piece is still taken. After the final piece start is size + 1, which ends the
    // loop.
    while (start <= bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // An empty input goes through the loop once and leaves one empty string. Clearing it lets the
    // parser also be run with no arguments at all.
    if (bytes.empty()) args.clear();
    return args;
}

// Turns parsed options back into arguments. An option added here belongs in Same too, or a
// difference after the second parse goes unnoticed.
std::vector<std::string> Written(const tv::RunOptions& o) {
    std::vector<std::string> a;
    if (o.mode == tv::RunMode::Headless) a.push_back("--headless");
    if (o.mode == tv::RunMode::Offscreen) a.push_back("--offscreen");
    if (o.editor) a.push_back("--editor");
    auto add = [&](const char* k, const std::string& v) {
        // The key is left out together with an empty value, so no key takes the next argument as
        // its value.
        if (!v.empty()) a.insert(a.end(), {k, v});
    };
    add("--data-dir", o.dataDir);
    add("--language", o.language);
    add("--log", o.logFile);
    add("--script", o.scriptFile);
    add("--screenshot", o.screenshot);
    add("--platform", o.platform);
    if (o.seed) add("--seed", std::to_string(*o.seed));
    // A count of -1 is the "not given" state, so it is not written and must come back as -1 from
    // the second parse.
    if (o.frames >= 0) add("--frames", std::to_string(o.frames));
    add("--size", std::to_string(o.width) + "x" + std::to_string(o.height));
    return a;
}

// Compares the options that Written puts out; dt is in neither.
bool Same(const tv::RunOptions& a, const tv::RunOptions& b) {
    return a.mode == b.mode && a.dataDir == b.dataDir && a.seed == b.seed && a.frames == b.frames &&
           a.language == b.language && a.platform == b.platform && a.editor == b.editor && a.logFile == b.logFile &&
           a.scriptFile == b.scriptFile && a.screenshot == b.screenshot && a.width == b.width && a.height == b.height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    const auto args = Args(fuzz::Bytes(data, size));
    const tv::CommandLine c = tv::ParseCommandLine(args);
    // These results carry no options to hold to the ranges below, so a refused command line is a
    // good outcome here.
    if (c.help || !c.dumpTexts.empty() || !c.error.empty()) return 0;
    const tv::RunOptions& o = c.options;
    Check(o.width >= 64 && o.width <= 8192 && o.height >= 64 && o.height <= 8192, "size in 64..8192");
    Check(o.frames == -1 || (o.frames >= 0 && o.frames <= 1000000000L), "frames in 0..1000000000");
    Check(!o.dt || (std::isfinite(*o.dt) && *o.dt >= tv::kMinFrameTime && *o.dt <= tv::kMaxFrameTime),
          "frame time in 0.001..10");
    Check(o.screenshot.empty() || tv::CheckPicturePath(o.screenshot).empty(), "a screenshot is a .png in a folder");
    Check(o.platform == "desktop" || o.platform == "android" || o.platform == "iphone", "a known platform");
    Check(!(o.mode == tv::RunMode::Headless && !o.screenshot.empty()), "no screenshot without pictures");

    const tv::CommandLine again = tv::ParseCommandLine(Written(o));
    Check(again.error.empty() && !again.help, "the options written out parse", again.error);
    Check(Same(again.options, o), "the options written out parse to the same");
    return 0;
}
