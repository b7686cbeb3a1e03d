// The generated sprites and sounds: reproducible, and present under every name the game asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/career/AchievementData.h"
#include "game/vehicles/CarData.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each byte as stored, including the carriage return and line feed inside the
// PNG signature. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every regular file under root, by relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Keys are relative to root with forward slashes on each platform, so trees under different
    // folders compare directly and the tests can look up paths such as "Sounds/Tap.wav".
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    return out;
}

// Runs both generators into the same folder and stops at the first non-zero exit status. Their
// standard output is dropped, but errors still reach the test log.
bool Generate(const fs::path& out) {
    const std::string tools = std::string(TORVANE_SOURCE_DIR) + "/tools/";
    for (const char* gen : {"gen_content_sprites.py", "gen_content_sounds.py"}) {
        const std::string cmd = "python3 " + tools + gen + " --out '" + out.string() + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) return false;
    }
    return true;
}

// PNG numbers are big-endian: bytes 00 00 00 80 give 128. Each char goes through uint8_t first,
// since a signed 0x80 would otherwise spread its sign bit over the upper bytes. The caller makes
// sure that at + 3 is inside the string.
uint32_t Be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// WAV numbers are little-endian: bytes 44 AC 00 00 give 0xAC44, which is 44100. The same range
// rule as for Be32 applies.
uint32_t Le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
           (uint32_t(uint8_t(s[at + 3])) << 24);
}

// The content the build generated, which the game runs with; a generation of its own without one.
// Only the reproducibility check runs the generators again.
class ContentGenTest : public ::testing::Test {
protected:
    // Filled once for the suite and shared by its tests, as gtest makes a new fixture object for
    // each test. Reading with [] adds an empty entry for an unknown path, so ask Has first.
    static std::map<std::string, std::string> sFiles;

    static fs::path Built() { return fs::path(TORVANE_GENERATED_DIR) / "Resources"; }

    static void SetUpTestSuite() {
        // One sound stands for the whole build output: if it is there, the built tree is taken as
        // it is and no generator runs here.
        if (fs::exists(Built() / "Sounds" / "Tap.wav")) {
            sFiles = Tree(Built());
            return;
        }
        // Tree copies the bytes into memory, so no test needs this folder once the function has
        // returned.
        const tvtest::TempDir dir("content");
        ASSERT_TRUE(Generate(dir.path())) << "a content generator failed";
        sFiles = Tree(dir.path());
    }

    static bool Has(const std::string& path) { return sFiles.count(path) != 0; }

    // Collects the name instead of failing at once, so a single run can report how many icons are
    // missing and not just the first.
    static void ExpectIcon(const std::string& name, std::vector<std::string>& missing) {
        if (!Has("Textures/Icons/" + name + ".png")) missing.push_back(name);
    }
};

std::map<std::string, std::string> ContentGenTest::sFiles;

TEST_F(ContentGenTest, OutputIsByteForByteReproducible) {
    const tvtest::TempDir again("content-again");
    ASSERT_TRUE(Generate(again.path())) << "a content generator failed";
    auto second = Tree(again.path());
    // Without this, a generator that writes nothing would pass the loop below with nothing
    // compared.
    ASSERT_FALSE(second.empty());
    // The build's folder also holds other generators' output (the bikes); compare what these two write.
    std::vector<std::string> differ;
    for (auto& [path, bytes] : second) {
        // The comparison goes one way: a file of the second run must be in sFiles with equal
        // bytes, while files found only in sFiles are ignored.
        auto it = sFiles.find(path);
        if (it == sFiles.end() || it->second != bytes) differ.push_back(path);
    }
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, first: " << (differ.empty() ? "" : differ[0]);
}

TEST_F(ContentGenTest, EveryIconTheGameNamesExists) {
    std::vector<std::string> missing;
    for (const char* n : {"BigButton", "BigButtonPressed", "BigButtonDisabled", "BigButtonDisabledPressed",
                          "ButtonSimple", "RepairTouch", "RepairDrag", "RotateRight", "RotateLeft", "SetComputer",
                          "SetRolls", "UseSpray", "AddAir", "RollWheel", "IconInvisibilityService", "W1", "W2",
                          "W1Disabled", "W2Disabled", "W1Small", "W2Small"})
        ExpectIcon(n, missing);
    for (int i = 0; i < 25; ++i) ExpectIcon("Client_" + std::to_string(i), missing);
    for (int i = 1; i <= 4; ++i) ExpectIcon("ClientA_" + std::to_string(i), missing);
    // The loop runs up to the enum's Count, so a new state placed before it at once demands two
    // more icons, one "Color" and one "Disabled".
    for (int c = 0; c < int(CarState::Count); ++c) {
        ExpectIcon("Color" + ToString(CarState(c)), missing);
        ExpectIcon("Disabled" + ToString(CarState(c)), missing);
    }

    // three sets of each tool kind
    for (const char* kind : {"Toolbox_", "Vulcanization_"})
        for (int set = 1; set <= 3; ++set) {
            ExpectIcon(kind + std::to_string(set), missing);
            ExpectIcon(kind + std::to_string(set) + "Disabled", missing);
        }

    // element variants: "W" + building + "_" + group + variant, grey when not bought
    for (int w = 1; w <= 2; ++w)
        for (const char* group : {"Door", "Floor", "Wall", "Ceiling", "Cabinets", "Ventilation"})
            for (int v = 0; v < 3; ++v) {
                // Buildings count from 1 and variants from 0, so names run from W1_Door0 to
                // W2_Ventilation2: 2 x 6 x 3 = 36 names, and 72 icons with the grey ones.
                const std::string name = "W" + std::to_string(w) + "_" + group + std::to_string(v);
                ExpectIcon(name, missing);
                ExpectIcon(name + "Disabled", missing);
            }
    for (int a = 0; a < int(AchievementState::Count); ++a) {
        ExpectIcon("Statistics_" + ToString(AchievementState(a)), missing);
        ExpectIcon("Statistics_" + ToString(AchievementState(a)) + "Disabled", missing);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " icons missing, first: " << (missing.empty() ? "" : missing[0]);
}

TEST_F(ContentGenTest, EveryPartShowsAPicture) {
    // The parts are read from mList further down, so the car data has to be set up first.
    CarData::Init();
    ASSERT_EQ(CarData::mList.size(), 6u);
    std::vector<std::string> pictures;
    // The prefix has 15 characters and ".png" has 4, so taking size - 19 characters from position
    // 15 leaves the bare name: "Textures/Units/Abc.png" has 22 characters and gives "Abc".
    for (auto& [path, bytes] : sFiles)
        if (path.rfind("Textures/Units/", 0) == 0 && path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0)
            pictures.push_back(path.substr(15, path.size() - 19));
    // A name holding one of the two shared words is satisfied by any picture that holds the same
    // word, whatever the rest of either name. Other names need a picture of exactly that name.
    auto shows = [&](const std::string& name) {
        for (const char* shared : {"Komputer", "Klimatyzator"})
            if (name.find(shared) != std::string::npos)
                for (auto& p : pictures)
                    if (p.find(shared) != std::string::npos) return true;
        for (auto& p : pictures)
            if (p == name) return true;
        return false;
    };
    std::vector<std::string> missing;
    for (auto& car : CarData::mList)
        for (auto& u : car->mUnits) {
            if (!shows(u.mIcon)) missing.push_back(u.mIcon);
            if (!shows(u.mName)) missing.push_back(u.mName);
        }
    // Both names contain a shared word, so they pass even when no picture carries the full name.
    EXPECT_TRUE(shows("C9_S_KomputerPokladowy"));
    EXPECT_TRUE(shows("C9_S_KlimatyzatorTylny"));
    EXPECT_TRUE(missing.empty()) << missing.size() << " part pictures missing, first: " << (missing.empty() ? "" : missing[0]);
}

TEST_F(ContentGenTest, PicturesAreRgbaPngsAndSidecarsPointAtThem) {
    int sidecars = 0;
    for (auto& [path, bytes] : sFiles) {
        const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
        const bool sprite = path.size() > 12 && path.compare(path.size() - 12, 12, ".sprite.json") == 0;
        if (png) {
            // 33 bytes are the 8-byte signature and a complete IHDR chunk: 4 length, 4 type, 13
            // data and 4 checksum. The fixed offsets below all lie inside it: width at 16, height
            // at 20, depth at 24, colour type at 25.
            ASSERT_GE(bytes.size(), 33u) << path;
            EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
            EXPECT_EQ(bytes.substr(12, 4), "IHDR") << path;
            EXPECT_GT(Be32(bytes, 16), 0u) << path;
            EXPECT_EQ(uint8_t(bytes[24]), 8) << path;  // bit depth
            EXPECT_EQ(uint8_t(bytes[25]), 6) << path;  // RGBA
            if (path.rfind("Textures/Units/", 0) == 0 || path.rfind("Textures/Icons/Client", 0) == 0) {
                EXPECT_EQ(Be32(bytes, 16), 128u) << path;
                EXPECT_EQ(Be32(bytes, 20), 128u) << path;
            }
        } else if (sprite) {
            ++sidecars;
            // With exceptions switched off, broken JSON gives a discarded value, which fails
            // is_object and reports the path instead of throwing.
            auto j = nlohmann::json::parse(bytes, nullptr, false);
            ASSERT_TRUE(j.is_object()) << path;
            ASSERT_TRUE(j.contains("texture") && j["texture"].is_string()) << path;
            EXPECT_TRUE(Has(j["texture"].get<std::string>() + ".png")) << path;
            // A sidecar must sit beside its own picture under the same base name; pointing at
            // another existing texture is not enough.
            EXPECT_EQ(j["texture"].get<std::string>() + ".sprite.json", path);
            // A missing "border" reads as null here and fails the check without throwing.
            ASSERT_TRUE(j["border"].is_array() && j["border"].size() == 4) << path;
            const std::string png = j["texture"].get<std::string>() + ".png";
            const auto& img = sFiles[png];
            const float w = float(Be32(img, 16)), h = float(Be32(img, 20));
            // left + right and bottom + top leave a stretchable middle
            EXPECT_LT(j["border"][0].get<float>() + j["border"][2].get<float>(), w) << path;
            EXPECT_LT(j["border"][1].get<float>() + j["border"][3].get<float>(), h) << path;
        }
    }
    // Guards against a pass in which no sidecar was found and so none was checked.
    EXPECT_GT(sidecars, 0);
    EXPECT_TRUE(Has("Textures/UI/BigButton.sprite.json") || Has("Textures/Icons/BigButton.sprite.json"));
}

TEST_F(ContentGenTest, SoundsAreShortMono16BitWavsAndTheMusicLoops) {
    struct Clip { std::string name; double minSeconds, maxSeconds; };
    const std::vector<Clip> clips = {
        {"Attach", 0.05, 0.8}, {"Detach", 0.05, 0.8}, {"Popup", 0.05, 0.8}, {"ServiceComplete", 0.05, 0.8},
        {"Tap", 0.05, 0.8}, {"Vulcanization_Balansing", 0.05, 0.8}, {"Vulcanization_Tire", 0.05, 0.8},
        {"Vulcanization_Air", 0.05, 0.8}, {"Repair_1", 0.05, 0.8}, {"Repair_2", 0.05, 0.8}, {"Incorrect", 0.05, 0.8},
        {"Music/Workshop", 8.0, 16.0},
    };
    for (auto& c : clips) {
        const std::string path = "Sounds/" + c.name + ".wav";
        ASSERT_TRUE(Has(path)) << path;
        const std::string& w = sFiles[path];
        // 44 bytes is the plain WAV header: 12 for RIFF, 24 for the format chunk and 8 for the
        // data chunk's head. The offsets below depend on that layout, with no other chunk in
        // between.
        ASSERT_GE(w.size(), 44u) << path;
        EXPECT_EQ(w.substr(0, 4), "RIFF") << path;
        EXPECT_EQ(w.substr(8, 4), "WAVE") << path;
        EXPECT_EQ(uint8_t(w[22]), 1) << path;       // mono
        EXPECT_EQ(Le32(w, 24), 44100u) << path;      // rate
        EXPECT_EQ(uint8_t(w[34]), 16) << path;      // bits
        // A mono 16-bit sample takes 2 bytes, so a data size of 44100 bytes is half a second.
        const double seconds = double(Le32(w, 40)) / (44100.0 * 2.0);
        EXPECT_GE(seconds, c.minSeconds) << path;
        EXPECT_LE(seconds, c.maxSeconds) << path;
    }
    // the loop's last and first samples meet without a click
    const std::string& m = sFiles["Sounds/Music/Workshop.wav"];
    // Joins the low and high byte unsigned and only then reads the result as signed. Sample 0 is
    // at bytes 44 and 45, right after the header.
    auto sample = [&](size_t i) { return int16_t(uint16_t(uint8_t(m[44 + 2 * i])) | (uint16_t(uint8_t(m[45 + 2 * i])) << 8)); };
    const size_t n = Le32(m, 40) / 2;
    // The difference is taken in int, since two 16-bit samples can lie up to 65535 apart. A step
    // below 2000 is about 3% of that span.
    EXPECT_LT(std::abs(int(sample(n - 1)) - int(sample(0))), 2000);
}

} // namespace
