#include "engine/runner/CommandLine.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/texts/Localization.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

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
    if (!c.dumpTexts.empty()) return DumpTexts(c.dumpTexts, std::cout);
    const tv::RunOptions& o = c.options;
    if (o.mode == tv::RunMode::Window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "torvane: no display found. Run with --offscreen (pictures, e.g. --frames 120 --screenshot out.png),\n"
                     "--headless (no graphics), or in a virtual display: xvfb-run -s '-screen 0 1280x720x24' torvane\n");
        return 2;
    }
    return tv::Runner::Run(o, GameHooks());
}
