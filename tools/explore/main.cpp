// Plays the game at random, headless, and stops at the first broken rule with a short replay.
#include "Explorer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* kUsage =
    "usage: explore [--seed N] [--minutes M] [--steps N] [--out DIR] [--platform desktop|android|iphone]\n"
    "               [--tutorial on|off] [--editor] [--quiet] [--shrink-minutes M]\n"
    "Plays the game headless at random; at the first broken rule writes a replay script into DIR.\n";

// Accepts text only when strtod reads all of it: "5x" stops early, and empty text leaves end at
// text. The last test refuses negatives and also NaN, which compares false. So --steps -1 is
// refused, and running without a step limit means leaving the option out.
bool Number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    explore::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options that take a value test this first, so one standing last on the line falls
        // through to the bad argument branch.
        const bool hasValue = i + 1 < argc;
        double v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (hasValue && a == "--tutorial" && (std::string(argv[i + 1]) == "on" || std::string(argv[i + 1]) == "off")) {
            // The value was compared before i moves, so a wrong one leaves i on the option and the
            // message names the option.
            o.firstRunTutorial = std::string(argv[++i]) == "on";
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (hasValue && (a == "--seed" || a == "--minutes" || a == "--steps" || a == "--shrink-minutes") &&
                   Number(argv[i + 1], v)) {
            ++i;
            if (a == "--seed") o.seed = static_cast<uint64_t>(v);
            else if (a == "--minutes") o.minutes = v;
            else if (a == "--steps") o.maxSteps = static_cast<long>(v);
            else o.shrinkMinutes = v;
        } else if (hasValue && a == "--out") {
            o.out = argv[++i];
        } else if (hasValue && a == "--platform" &&
                   (std::string(argv[i + 1]) == "desktop" || std::string(argv[i + 1]) == "android" ||
                    std::string(argv[i + 1]) == "iphone")) {
            o.platform = argv[++i];
        } else {
            // Exit code 2 is returned before an Explorer exists, so a mistyped command plays
            // nothing.
            std::fprintf(stderr, "explore: bad argument \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    return explore::Explorer(o).Run();
}
