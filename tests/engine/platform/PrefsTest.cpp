/*
 * Preferences are one global store, opened on a JSON file, changed through setters and closed
 * again, so each test opens its own file in a temporary folder and closes it before the next use.
 * The tests check what survives the trip through the file: numbers outside the range of the type
 * asked for, entries beside a damaged byte, and files that cannot be read at all. The damage test
 * relies on the layout of one entry a line, which a test of its own checks first.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include "support/TempDir.h"
#include "support/UnreadableFiles.h"

using namespace tv;

namespace {

TEST(Prefs, StoredNumbersBeyondTheirTypeReadAsTheDefault) {
    tvtest::TempDir dir("prefs");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Open. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; -2147483649 is one
    // below the smallest int.
    std::ofstream(dir / "prefs.json") << R"({"big": 4294967297, "small": -2147483649, "huge": 1e300,
        "top": 2147483647, "bottom": -2147483648, "half": 0.5, "most": 3.4e38})";
    Prefs::Open(dir / "prefs.json");
    EXPECT_EQ(Prefs::GetInt("big", 7), 7);
    EXPECT_EQ(Prefs::GetInt("small", 7), 7);
    EXPECT_EQ(Prefs::GetInt("top", 7), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would have a wider type.
    EXPECT_EQ(Prefs::GetInt("bottom", 7), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("huge", 0.25f), 0.25f);
    EXPECT_EQ(Prefs::GetFloat("half", 0.25f), 0.5f);
    // 3.4e38 lies just under the largest float, about 3.4028e38, so it must be kept and not become
    // infinity.
    EXPECT_TRUE(std::isfinite(Prefs::GetFloat("most", 0.25f)));
    // A float cannot hold 2147483647 exactly; both sides round to 2147483648.
    EXPECT_EQ(Prefs::GetFloat("top", 0.25f), 2147483647.0f);
    Prefs::Close();
}

std::string Read(const std::string& path) { return Files::ReadAll(path).value_or(""); }

// A store as the game leaves it: the private collection, the best distance, coins and controls.
void WriteStore(const std::string& path) {
    Prefs::Open(path);
    Prefs::SetString("CarsInGarage", "Car_3,C_1");
    Prefs::SetString("CarsColors", "RGBA(0.000, 1.000, 0.000, 1.000);RGBA(0.500, 0.500, 0.500, 1.000)");
    Prefs::SetString("CarsValues", "1250,40");
    Prefs::SetFloat("bestDistance", 1234.5f);
    Prefs::SetInt("rideCoins", 77);
    // The quotes and the line break inside the value must be escaped in the file, or this entry
    // would spread over two lines.
    Prefs::SetString("controls", "tilt \"left\"\nright");
    Prefs::Close();
}

TEST(Prefs, TheFileHoldsOneEntryALine) {
    tvtest::TempDir dir("prefs");
    WriteStore(dir / "prefs.json");
    const std::string text = Read(dir / "prefs.json");
    std::istringstream lines(text);
    std::string line;
    int entries = 0;
    while (std::getline(lines, line)) {
        if (line == "{" || line == "}") continue;
        if (line.back() == ',') line.pop_back();
        // A line alone is no JSON document, so it is wrapped in braces. The last argument turns
        // exceptions off: a bad line gives a discarded value, which is no object.
        EXPECT_TRUE(nlohmann::json::parse("{" + line + "}", nullptr, false).is_object()) << line;
        ++entries;
    }
    // One for each of the six setters in WriteStore.
    EXPECT_EQ(entries, 6);
}

// Every byte of the file in turn damaged: each entry on another line is kept, and the damaged
// file is kept aside before it is written over.
TEST(Prefs, ADamagedByteCostsAtMostItsOwnEntryAndTheFileIsKeptAside) {
    tvtest::TempDir dir("prefs");
    const std::string path = dir / "prefs.json";
    WriteStore(path);
    const std::string good = Read(path);
    Prefs::Open(path);
    // The entries of the undamaged store, against which each damaged round is compared.
    const nlohmann::json whole = nlohmann::json::parse(Prefs::DumpJson());
    Prefs::Close();
    Log::SetEcho(false);
    // 0xFF occurs in no valid UTF-8 text, while a stray quote ends or opens a string in the wrong
    // place.
    for (const char flip : {'\xFF', '"'}) {
        for (size_t at = 0; at < good.size(); ++at) {
            if (good[at] == flip) continue;
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(static_cast<int>(flip)));
            std::string bad = good;
            bad[at] = flip;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
            // Removes the copy of the round before, so the checks below see only what this round
            // kept.
            Files::Remove(path + ".damaged");
            Prefs::Open(path);
            const bool damaged = Prefs::IsDamaged();
            // The search starts one before the damaged byte: if that byte is itself a line break,
            // the line it ends is meant, not the one it begins.
            const size_t lineStart = good.rfind('\n', at == 0 ? 0 : at - 1);
            // A damaged line break joins its two lines.
            const size_t lineEnd = good.find('\n', good[at] == '\n' ? at + 1 : at);
            for (auto it = whole.begin(); it != whole.end(); ++it) {
                // The key is searched for in its quoted form, as it stands in the file.
                const size_t keyAt = good.find(nlohmann::json(it.key()).dump());
                const bool ownLine = keyAt != std::string::npos && (lineStart == std::string::npos || keyAt > lineStart) &&
                                     keyAt < lineEnd;
                // The damaged line may lose its entry, or both entries if a line break was hit;
                // nothing is asked of them.
                if (ownLine) continue;
                EXPECT_TRUE(Prefs::HasKey(it.key())) << it.key();
                if (it->is_string()) {
                    EXPECT_EQ(Prefs::GetString(it.key()), it->get<std::string>()) << it.key();
                }
            }
            // The first change writes the file, and the damaged bytes must have been put aside
            // before that. IsDamaged was asked earlier, right after opening.
            Prefs::SetInt("touched", 1);
            // Some changed bytes still leave a readable file, such as a quote put where it does no
            // harm; then no copy may appear.
            if (damaged) EXPECT_EQ(Read(path + ".damaged"), bad) << "the damaged bytes kept aside";
            else EXPECT_FALSE(Files::Present(path + ".damaged"));
            EXPECT_TRUE(nlohmann::json::parse(Read(path), nullptr, false).is_object());
            Prefs::Close();
        }
    }
    Log::SetEcho(true);
}

// There, yet not readable: the store works from memory and never writes over the file.
TEST(Prefs, AFileThatCannotBeReadIsNeverWrittenOver) {
    for (const auto& c : tvtest::UnreadableFiles<Files::kMaxRead + 1>()) {
        SCOPED_TRACE(c.what);
        tvtest::TempDir dir("prefs");
        const std::string path = dir / "prefs.json";
        // A case that cannot be set up here is skipped.
        if (!c.make(path)) continue;
        // The status is taken without following links, so a link replaced by a regular file would
        // show in the comparison after Close.
        const auto type = std::filesystem::symlink_status(path).type();
        Log::BeginCapture();
        Prefs::Open(path);
        Prefs::SetInt("coins", 5);
        // The second write must work in memory like the first but add no second log line.
        Prefs::SetInt("coins", 6);
        EXPECT_EQ(Prefs::GetInt("coins"), 6);
        EXPECT_EQ(Log::CountCaptured("cannot be read"), 1) << "logged once on reading";
        EXPECT_EQ(Log::CountCaptured("Preferences not saved"), 1) << "logged once on the first write";
        Log::EndCapture();
        Prefs::Close();
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
        // The refused save leaves no half-written temporary file either.
        EXPECT_FALSE(Files::Present(path + ".tmp"));
        ::chmod(path.c_str(), 0644);
    }
}

} // namespace
