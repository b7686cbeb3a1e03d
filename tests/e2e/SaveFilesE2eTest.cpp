// Damaged and special files in the data folder, met by the real game.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace {

using nlohmann::json;

// Only the FIFO and device test writes this text. Its first Cash number, 50000, is the value that
// test expects back as mCash.
const char* kMain =
    "|Main^Cash:50000:78^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
    "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
    "|Options^Music:0.35^Sound:0.6^Quality:1|X";

// One damaged byte costs the line it is on: the private collection stays, and the damaged file
// is kept aside.
TEST(SaveFilesE2e, AFlippedByteInThePreferencesKeepsTheCollectionAndACopy) {
    const std::string dir = e2e::TempDir("prefs");
    const std::string prefs = "{\n"
                              "\"CarsInGarage\": \"Car_3,C_1\",\n"
                              "\"CarsColors\": \"RGBA(0.000, 1.000, 0.000, 1.000);RGBA(0.500, 0.500, 0.500, 1.000)\",\n"
                              "\"CarsValues\": \"1250,40\",\n"
                              "\"maxCarsIn\": 3,\n"
                              "\"rideBest\": 812\n"
                              "}\n";
    std::string bad = prefs;
    // The byte replaced is the opening quote of the rideBest key. 0xFF never occurs in valid
    // UTF-8, so the text as a whole no longer parses as JSON. Five entries less the one on this
    // line leave the 4 that the log must report as kept.
    bad[bad.find("\"rideBest\"")] = '\xFF';
    e2e::WriteFile(dir + "/prefs.json", bad);
    e2e::WritePlayerSaves(dir, 50000, 78);
    const std::string dump = dir + "/dump.json";
    auto script = e2e::Script(dir, "frames 300\ndump " + dump + "\n");
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + script);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("Preferences file damaged: 4 entries kept"), std::string::npos) << r.log;
    EXPECT_EQ(e2e::ReadFile(dir + "/prefs.json.damaged"), bad);
    // With exceptions turned off, a failed parse gives a discarded value instead of throwing, so
    // the is_object check below can report it as a test failure.
    const json kept = json::parse(e2e::ReadFile(dir + "/prefs.json"), nullptr, false);
    // The script never pauses, so the game may end without rewriting the preferences. A file still
    // equal to the damaged bytes is accepted. Once it has been rewritten, it must be a complete
    // object without the lost entry.
    if (e2e::ReadFile(dir + "/prefs.json") != bad) {
        ASSERT_TRUE(kept.is_object()) << "written whole";
        EXPECT_EQ(kept.value("CarsInGarage", ""), "Car_3,C_1");
        EXPECT_EQ(kept.value("CarsValues", ""), "1250,40");
        EXPECT_FALSE(kept.contains("rideBest")) << "the damaged line is what is lost";
    }
}

// A FIFO or a device where a save file belongs: the game starts, reads nothing from it, saves the
// rest and leaves it as it was.
TEST(SaveFilesE2e, AFifoOrADeviceAtASavePathNeitherHangsNorAborts) {
    const std::string dir = e2e::TempDir("special");
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A plain open of this save would hang the game during loading.
    ASSERT_EQ(::mkfifo((dir + "/Orders.dat").c_str(), 0644), 0);
    // /dev/zero never reaches an end, so a loader that reads until end of file would never finish.
    std::filesystem::create_symlink("/dev/zero", dir + "/Achievements.dat");
    ASSERT_EQ(::mkfifo((dir + "/prefs.json").c_str(), 0644), 0);
    const std::string dump = dir + "/dump.json";
    // The dump comes before the pause, so it shows the state as loaded. The pause then asks for a
    // save, the moment at which the special files could be replaced.
    auto script = e2e::Script(dir, "frames 300\ndump " + dump + "\npause\nframes 2\n");
    const auto start = std::chrono::steady_clock::now();
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + script);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(e2e::ReadJson(dump)["player"]["mCash"], 50000);
    EXPECT_NE(r.log.find("Orders.dat: it will not be written over"), std::string::npos) << r.log;
    // symlink_status looks at the entry itself and does not open it, so the check cannot block. A
    // save that renamed a finished temporary file over this path would leave a regular file here.
    EXPECT_EQ(std::filesystem::symlink_status(dir + "/Orders.dat").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::symlink_status(dir + "/prefs.json").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/Achievements.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/Orders.dat.tmp"));
}

} // namespace
