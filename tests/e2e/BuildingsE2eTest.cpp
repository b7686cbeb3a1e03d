// The workshop building as a saved career chooses it, seen from outside: a scripted run of the
// real game on a crafted career file and the pieces its dump shows under the workshop.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using nlohmann::json;

// Every case gets this same player file, so a difference in the building can come only from the
// career file.
const std::string kMain =
    "|Main^Cash:50000:78^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
    "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
    "|Options^Music:0.35^Sound:0.6^Quality:1|X";

// The search goes depth first and tests a node before its children, so the first match in tree
// order wins. An object without children stands in for its own list, is not an array and ends that
// branch. The result points into the dump.
const json* FindNode(const json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    const json& children = node.is_object() && node.contains("children") ? node["children"] : node;
    if (!children.is_array()) return nullptr;
    for (const auto& c : children)
        if (const json* f = FindNode(c, name)) return f;
    return nullptr;
}

// Only direct children of the workshop that are active count. If there is no workshop node the set
// is empty, which then fails the comparison with the expected pieces.
std::set<std::string> Pieces(const json& dump) {
    std::set<std::string> names;
    const json* w = FindNode(dump["scene"], "Workshop");
    if (!w || !w->contains("children")) return names;
    for (const auto& c : (*w)["children"])
        if (c.value("active", false)) names.insert(c.value("name", ""));
    return names;
}

// The string holds one variant digit for each part, in the order of the array, and must have six
// of them. Building(2, "231312") gives W2_Brama2, W2_Podloga3, W2_Sciana1, W2_Sufit3, W2_Szafy1
// and W2_Wentylacja2, plus the two names that carry no variant.
std::set<std::string> Building(int b, const std::string& sets) {
    const char* parts[] = {"Brama", "Podloga", "Sciana", "Sufit", "Szafy", "Wentylacja"};
    const std::string w = "W" + std::to_string(b) + "_";
    std::set<std::string> names = {w + "Detale1", w + "Marker_poz"};
    for (int i = 0; i < 6; ++i) names.insert(w + parts[i] + sets[static_cast<size_t>(i)]);
    return names;
}

TEST(Buildings, TheSavedCareerChoosesTheBuildingAndItsVariants) {
    struct Case {
        const char* name;
        std::string career;
        std::set<std::string> pieces;
    };
    // The building not in use always has a different set from the one in use, so reading the wrong
    // record shows up. A set number matches the position of an owned flag: Doors:1:1:0 allows
    // variant 2. Parts left out of a record are set to 1 there.
    const Case cases[] = {
        {"none", "", Building(1, "111111")},
        {"second",
         "|Workshop^Main:2^Toolbox:1^Vulcanization:1"
         "|W1^Doors:1:0:1^Floors:1:0:1^Walls:1:0:1^Ceilings:1:0:1^Cabinets:1:0:1^Ventilations:1:0:1^Set:3:3:3:3:3:3"
         "|W2^Bought:1^Doors:1:1:0^Floors:1:0:1^Ceilings:1:0:1^Ventilations:1:1:0^Set:2:3:1:3:1:2|X",
         Building(2, "231312")},
        {"first",
         "|Workshop^Main:1^Toolbox:1^Vulcanization:1"
         "|W1^Doors:1:0:1^Floors:1:1:0^Walls:1:1:0^Cabinets:1:0:1^Set:3:2:2:1:3:1"
         "|W2^Doors:1:1:0^Floors:1:1:0^Walls:1:1:0^Ceilings:1:1:0^Cabinets:1:1:0^Ventilations:1:1:0^Set:2:2:2:2:2:2|X",
         Building(1, "322131")},
    };
    for (const Case& c : cases) {
        const std::string dir = e2e::TempDir(std::string("buildings_") + c.name);
        e2e::WriteFile(dir + "/Main.dat", e2e::Encode(kMain));
        // The case with an empty career leaves the file out altogether, which tests the start of a
        // new career: building 1 with the first variant everywhere.
        if (!c.career.empty()) e2e::WriteFile(dir + "/Career.dat", e2e::Encode(c.career));
        const std::string out = dir + "/dump.json";
        auto r = e2e::Run(dir, "--headless --size 1280x720 --dt 0.05 --seed 7 --script " +
                                   e2e::Script(dir, "frames 30\ndump " + out + "\nquit\n"));
        ASSERT_EQ(r.code, 0) << c.name << "\n" << r.log;
        json dump = e2e::ReadJson(out);
        ASSERT_TRUE(dump.is_object()) << c.name;
        std::set<std::string> shown = Pieces(dump);
        // The tool stations hang under the workshop too but are not pieces of the building. Both
        // are at set 1 in all the cases, hence these names.
        for (const char* station : {"Narzedzia1", "Wulkanizacja1"}) shown.erase(station);
        // Comparing whole sets catches a missing piece as well as one left over from another
        // variant or the other building.
        EXPECT_EQ(shown, c.pieces) << c.name;
        EXPECT_EQ(r.log.find("Not found workshop piece"), std::string::npos) << c.name << "\n" << r.log;
        EXPECT_EQ(r.log.find("Not found workshop markers"), std::string::npos) << c.name;
        EXPECT_EQ(r.log.find("Damaged"), std::string::npos) << c.name << "\n" << r.log;
    }
}

} // namespace
