/*
 * Turns the program's arguments into a CommandLine, or into one whose error says what is wrong.
 * ParseCommandLine walks the arguments once and stops at the first bad one; rules that join
 * several options wait until the end. The number parsers accept a text only when all of it is a
 * number in range, and the path checks return an empty string for a usable path. Nothing is opened
 * or created here.
 */
#include "engine/runner/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace tv {

namespace {

// Limits and option names are repeated here by hand, so change them together with the checks in
// ParseCommandLine.
const char* kUsage =
    "Usage: torvane [options]\n"
    "  --headless             no window, no graphics, no audio device\n"
    "  --offscreen            render without a display (screenshots)\n"
    "  --data-dir DIR         save files and preferences (default ~/.local/share/torvane)\n"
    "  --seed N               seed of the random generator (0 to 18446744073709551615)\n"
    "  --dt SECONDS           fixed frame time, 0.001 to 10 (deterministic runs)\n"
    "  --frames N             stop after N frames\n"
    "  --language CODE        system language to use (en, pl, de, fr, es, zh, ...)\n"
    "  --platform P           desktop, android or iphone\n"
    "  --editor               developer build: editor-only keys and panels\n"
    "  --log FILE             write the log to a file\n"
    "  --script FILE          scripted input and checks\n"
    "  --screenshot FILE.png  picture of the last frame\n"
    "  --size WxH             window or picture size (default 1280x720)\n"
    "  --dump-texts CODE      print every text slot of a language as JSON lines\n";

// "1280x720" splits at the first x into 1280 and 720. A second x, as in "64x64x64", stays in the
// right half and is refused there. w and h change only when both halves are good.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    long a, b;
    if (!ParseWholeInt(s.substr(0, x), 64, 8192, a) || !ParseWholeInt(s.substr(x + 1), 64, 8192, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

} // namespace

bool ParseWholeUnsigned(const std::string& s, uint64_t& out) {
    const char* end = s.data() + s.size();
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), end, v, 10);
    // from_chars stops at the first character it cannot use, so p short of the end means trailing
    // text, as in "12a". It skips no spaces and takes no plus sign, nor a minus for an unsigned
    // type. `out` is left alone on failure.
    if (s.empty() || ec != std::errc() || p != end) return false;
    out = v;
    return true;
}

// Both limits are inclusive. A minus sign is read, so "-5" is refused only when lo is above it.
bool ParseWholeInt(const std::string& s, long lo, long hi, long& out) {
    const char* end = s.data() + s.size();
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), end, v, 10);
    if (s.empty() || ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseWholeFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    float v = 0.0f;
    auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away. Exponents such as "1e-2"
    // pass.
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

const char* CommandLineUsage() { return kUsage; }

// A bare file name has no parent and means the current folder, so the folder test is skipped. With
// the error_code overloads a failed lookup counts as "not a folder" and does not throw.
std::string CheckOutputPath(const std::string& file) {
    if (file.empty()) return "an empty file name";
    const auto parent = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return "the folder of " + file + " does not exist";
    if (std::filesystem::is_directory(file, ec)) return file + " is a folder";
    return "";
}

// The case of the ending is ignored: "shot.PNG" passes. A file named just ".png" has no extension
// for std::filesystem and is refused.
std::string CheckPicturePath(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext != ".png") return "pictures are written as PNG: the file name must end in .png, not " + file;
    return CheckOutputPath(file);
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    RunOptions& o = c.options;
    // Returns a copy of c with the reason set; options read before the bad one remain in it, so
    // look at error first.
    auto bad = [&](const std::string& why) {
        c.error = why;
        return c;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Goes on reading, so a mistake after --help is still reported.
            c.help = true;
            continue;
        }
        if (a == "--headless") {
            o.mode = RunMode::Headless;
            continue;
        }
        if (a == "--offscreen") {
            o.mode = RunMode::Offscreen;
            continue;
        }
        if (a == "--editor") {
            o.editor = true;
            continue;
        }
        // An option listed here needs a branch below as well, or its value would be swallowed
        // without effect.
        static const char* kTakesValue[] = {"--data-dir", "--language", "--platform", "--log", "--script", "--screenshot",
                                            "--dump-texts", "--seed", "--dt", "--frames", "--size"};
        bool known = false;
        for (const char* k : kTakesValue) known = known || a == k;
        if (!known) return bad("unknown option " + a);
        if (i + 1 >= args.size()) return bad(a + " needs a value");
        // Moves i past the value, so the loop does not take it for an option.
        const std::string& v = args[++i];
        if (v.empty()) return bad(a + " needs a value, not an empty text");

        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--language") o.language = v;
        else if (a == "--log") o.logFile = v;
        else if (a == "--script") o.scriptFile = v;
        else if (a == "--screenshot") {
            if (auto why = CheckPicturePath(v); !why.empty()) return bad("--screenshot: " + why);
            o.screenshot = v;
        } else if (a == "--dump-texts") c.dumpTexts = v;
        else if (a == "--platform") {
            if (v != "desktop" && v != "android" && v != "iphone") return bad("--platform takes desktop, android or iphone");
            o.platform = v;
        } else if (a == "--seed") {
            uint64_t s;
            if (!ParseWholeUnsigned(v, s)) return bad("--seed takes a whole number from 0 to 18446744073709551615, not " + v);
            o.seed = s;
        } else if (a == "--dt") {
            float dt;
            // Written as !(dt >= min) so that a NaN would fail too. "0.001" itself passes, being
            // rounded to the same float as the constant.
            if (!ParseWholeFloat(v, dt) || !(dt >= kMinFrameTime) || dt > kMaxFrameTime)
                return bad("--dt takes seconds from 0.001 to 10, not " + v);
            o.dt = dt;
        } else if (a == "--frames") {
            long n;
            if (!ParseWholeInt(v, 0, 1000000000L, n)) return bad("--frames takes a whole number from 0 to 1000000000, not " + v);
            o.frames = n;
        } else if (a == "--size") {
            if (!ParseSize(v, o.width, o.height)) return bad("--size takes WxH from 64 to 8192 each, e.g. 1280x720, not " + v);
        }
    }
    // Checked after the loop because --headless may come before or after --screenshot, and a later
    // mode option replaces an earlier one.
    if (o.mode == RunMode::Headless && !o.screenshot.empty()) return bad("--screenshot needs --offscreen or a window");
    if (!o.logFile.empty())
        if (auto why = CheckOutputPath(o.logFile); !why.empty()) return bad("--log: the log file cannot be written: " + why);
    return c;
}

} // namespace tv
