#include "engine/core/Log.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/texts/Localization.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* kUsage =
    "Usage: torvane [options]\n"
    "  --headless             no window, no graphics, no audio device\n"
    "  --offscreen            render without a display (screenshots)\n"
    "  --data-dir DIR         save files and preferences (default ~/.local/share/torvane)\n"
    "  --seed N               seed of the random generator\n"
    "  --dt SECONDS           fixed frame time (deterministic runs)\n"
    "  --frames N             stop after N frames\n"
    "  --language CODE        system language to use (en, pl, de, fr, es, zh, ...)\n"
    "  --platform P           desktop, android or iphone\n"
    "  --editor               developer build: editor-only keys and panels\n"
    "  --log FILE             write the log to a file\n"
    "  --script FILE          scripted input and checks\n"
    "  --screenshot FILE.png  picture of the last frame\n"
    "  --size WxH             window or picture size (default 1280x720)\n"
    "  --dump-texts CODE      print every text slot of a language as JSON lines\n";

int Bad(const std::string& why) {
    std::fprintf(stderr, "torvane: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool ParseLong(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end || end == s || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tv::RunOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--headless") {
            o.mode = tv::RunMode::Headless;
        } else if (a == "--offscreen") {
            o.mode = tv::RunMode::Offscreen;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--data-dir" || a == "--language" || a == "--platform" || a == "--log" || a == "--script" ||
                   a == "--screenshot" || a == "--dump-texts") {
            const char* v = value(a.c_str());
            if (!v) return Bad(a + " needs a value");
            if (a == "--data-dir") o.dataDir = v;
            else if (a == "--language") o.language = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--script") o.scriptFile = v;
            else if (a == "--screenshot") o.screenshot = v;
            else if (a == "--dump-texts") return DumpTexts(v, std::cout);
            else {
                o.platform = v;
                if (o.platform != "desktop" && o.platform != "android" && o.platform != "iphone")
                    return Bad("--platform takes desktop, android or iphone");
            }
        } else if (a == "--seed") {
            const char* v = value("seed");
            char* end = nullptr;
            if (!v) return Bad("--seed needs a value");
            unsigned long long s = std::strtoull(v, &end, 10);
            if (!end || *end || end == v) return Bad("--seed takes a whole number");
            o.seed = s;
        } else if (a == "--dt") {
            const char* v = value("dt");
            char* end = nullptr;
            if (!v) return Bad("--dt needs a value");
            float dt = std::strtof(v, &end);
            if (!end || *end || end == v || !(dt > 0.0f) || dt > 10.0f) return Bad("--dt takes seconds above 0 (at most 10)");
            o.dt = dt;
        } else if (a == "--frames") {
            const char* v = value("frames");
            long n;
            if (!v || !ParseLong(v, 0, 1000000000L, n)) return Bad("--frames takes a whole number");
            o.frames = n;
        } else if (a == "--size") {
            const char* v = value("size");
            int w = 0, h = 0;
            char x = 0;
            if (!v || std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                return Bad("--size takes WxH, e.g. 1280x720");
            o.width = w;
            o.height = h;
        } else {
            return Bad("unknown option " + a);
        }
    }
    if (o.mode == tv::RunMode::Headless && !o.screenshot.empty()) return Bad("--screenshot needs --offscreen or a window");
    if (o.mode == tv::RunMode::Window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "torvane: no display found. Run with --offscreen (pictures, e.g. --frames 120 --screenshot out.png),\n"
                     "--headless (no graphics), or in a virtual display: xvfb-run -s '-screen 0 1280x720x24' torvane\n");
        return 2;
    }
    return tv::Runner::Run(o, GameHooks());
}
