/*
 * Turns the command line into an exit code. Bad arguments, help, a text dump and a run are tried
 * in that order and each returns, so help wins over a dump and a dump does not reach the runner.
 * Code 2 stands for a start refused here; dump and run pass their own code through Finish, which
 * has the last word if the log file failed.
 */
#include "engine/core/Log.h"
#include "engine/runner/CommandLine.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/texts/Localization.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A run whose log could not be written has not done all it was asked.
int Finish(int code, const std::string& logFile) {
    // A failed log turns success into 1 but keeps an earlier failure: 0 becomes 1, 3 stays 3.
    if (!tv::Log::FileFailed()) return code;
    std::fprintf(stderr, "torvane: --log: the log file %s could not be written\n", logFile.c_str());
    return code != 0 ? code : 1;
}

} // namespace

int main(int argc, char** argv) {
    const tv::CommandLine c = tv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!c.error.empty()) {
        std::fprintf(stderr, "torvane: %s\n%s", c.error.c_str(), tv::CommandLineUsage());
        return 2;
    }
    if (c.help) {
        std::fputs(tv::CommandLineUsage(), stdout);
        return 0;
    }
    if (!c.dumpTexts.empty()) {
        // The dump does not go through the runner, so the log file is opened here.
        if (!c.options.logFile.empty() && !tv::Log::SetFile(c.options.logFile)) {
            std::fprintf(stderr, "torvane: --log: cannot write the log file %s\n", c.options.logFile.c_str());
            return 2;
        }
        return Finish(DumpTexts(c.dumpTexts, std::cout), c.options.logFile);
    }
    const tv::RunOptions& o = c.options;
    if (o.mode == tv::RunMode::Window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "torvane: no display found. Run with --offscreen (pictures, e.g. --frames 120 --screenshot out.png),\n"
                     "--headless (no graphics), or in a virtual display: xvfb-run -s '-screen 0 1280x720x24' torvane\n");
        return 2;
    }
    return Finish(tv::Runner::Run(o, GameHooks()), o.logFile);
}
