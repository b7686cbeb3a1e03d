// The workshop menu's career pages driven from the top bar: purchases through the cards and the
// buy dialog, what the dump shows of them, and what the next start reads back.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// A player at level 10 past the first-run tutorial, owning only what a new career owns.
void WriteSaves(const std::string& dir) {
    // The amounts are the base for the sums checked later: 100000 less 10000 and 6000 leaves 84000
    // cash, and 500 less 35 leaves 465 coins. No career file is written, so the first run starts
    // from the game's defaults.
    const std::string main = "|Main^Cash:100000:500^Level:10^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                             "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                             "|Options^Music:0.35^Sound:0.6^Quality:1|X";
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(main));
    e2e::WriteQuietTasks(dir);
}

// The first node of the scene section named `name` below `parent` (any depth), or nullptr.
const json* Find(const json& node, const std::string& name, const std::string& parent = "", bool inside = false) {
    if (node.is_array()) {
        for (const auto& n : node)
            if (const json* r = Find(n, name, parent, inside)) return r;
        return nullptr;
    }
    if (!node.is_object()) return nullptr;
    const std::string own = node.value("name", "");
    // With no parent given, any node may match. Otherwise the flag tells whether an ancestor was
    // the parent, so the parent node never matches as its own child.
    if ((inside || parent.empty()) && own == name) return &node;
    // Once the parent has been passed, the flag stays set for everything deeper. Looking for
    // "Cash" under "Licence2" thus skips the price labels of the other cards.
    if (node.contains("children")) return Find(node["children"], name, parent, inside || own == parent);
    return nullptr;
}

// The arguments come in the opposite order to those of the search: parent first, then name. A node
// that is absent counts as inactive, so a false result does not prove that it exists.
bool Active(const json& scene, const std::string& parent, const std::string& name) {
    const json* n = Find(scene, name, parent);
    return n && n->value("active", false);
}

// One run covers three ways to pay: a licence for cash, a tool set for coins, which needs an extra
// confirmation, and a door variant for cash. The script goes back to the menu between pages,
// because the next page's button is tapped from there. DIR is replaced before use.
const char* kBuyEverything = R"(frames 80
tap ButtonWorkshop
frames 30
tap ButtonLicences
frames 30
tap Licence2
frames 30
tap PanelBuy/ButtonCash
frames 30
tap PanelBottom/ButtonBack
frames 20
tap ButtonTools
frames 30
tap Toolbox2
frames 30
tap PanelBuy/ButtonCoins
frames 30
tap PanelQuestion/ButtonOk
frames 30
tap PanelBottom/ButtonBack
frames 20
tap ButtonBuildings
frames 30
tap Building1
frames 30
tap Doors/Variant2
frames 30
tap PanelBuy/ButtonCash
frames 30
dump DIR/bought.json
quit
)";

// This script buys nothing, so whatever its dump shows as owned was read back from the saves.
const char* kLookAgain = R"(frames 80
tap ButtonWorkshop
frames 30
tap ButtonLicences
frames 30
dump DIR/again.json
quit
)";

// Each search starts again from the beginning of the text, so the directory name itself must not
// contain the placeholder, or the loop would not end.
std::string WithDir(std::string script, const std::string& dir) {
    for (size_t at = script.find("DIR"); at != std::string::npos; at = script.find("DIR")) script.replace(at, 3, dir);
    return script;
}

TEST(CareerPagesE2e, ALicenceAToolSetAndAnElementAreBoughtFromTheTopBarAndKept) {
    const std::string dir = e2e::TempDir("career-pages");
    WriteSaves(dir);
    auto r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir(kBuyEverything, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json bought = e2e::ReadJson(dir + "/bought.json");
    ASSERT_TRUE(bought.is_object());
    // Licence 10.000 and the door variant 6.000 in cash, the second toolbox set 35 coins.
    EXPECT_EQ(bought["player"]["mCash"], 84000);
    EXPECT_EQ(bought["player"]["mCoins"], 465);
    // The single paid door variant gives the whole bonus of 3; the licence and the tool set add
    // nothing to it.
    EXPECT_EQ(bought["player"]["mWorkshopBonus"], 3);
    EXPECT_EQ(bought["minigame"]["tools"]["owned"], json::array({"T1", "T2", "V1"}));
    const json& scene = bought["scene"];
    EXPECT_FALSE(Active(scene, "Licence2", "Cash")) << "the bought licence still shows its price";
    EXPECT_FALSE(Active(scene, "Variant2", "Cash")) << "the bought variant still shows its price";
    // This is the counterpart to the two checks above: it shows that an unsold card does have an
    // active price label that the search can find.
    EXPECT_TRUE(Active(scene, "Variant3", "Cash")) << "a variant within reach shows its price";
    // The limit is one place to begin with plus one for the paid variant. The match is on text, so
    // it also depends on the spacing in the file.
    EXPECT_NE(e2e::ReadFile(dir + "/prefs.json").find("\"maxCarsIn\": 2"), std::string::npos);
    // The workshop shows the new door and the new cabinet at once.
    EXPECT_EQ(bought["career"]["buildings"][0]["selected"]["Door"], 2);
    EXPECT_EQ(bought["career"]["tools"]["mToolboxSet"], 2);
    // The search ignores the active flag, so the old door has to be gone from the scene tree, not
    // merely hidden.
    EXPECT_TRUE(Find(scene, "W1_Brama2", "Workshop")) << "the bought door is not in the workshop";
    EXPECT_FALSE(Find(scene, "W1_Brama1", "Workshop")) << "the old door stayed";
    EXPECT_TRUE(Find(scene, "Narzedzia2", "Workshop")) << "the bought cabinet is not in the workshop";

    const std::string career = e2e::Decode(e2e::ReadFile(dir + "/Career.dat"));
    // The closing bar is part of the match, so the group must end right after L2 and hold no
    // further licence.
    EXPECT_NE(career.find("|Licences^L1:1^L2:1|"), std::string::npos) << career;
    EXPECT_NE(career.find("|Tools^T1:1^T2:1^V1:1|"), std::string::npos) << career;

    // A second process in the same directory shares nothing with the first except its files, which
    // makes this the test of saving and loading.
    r = e2e::Run(dir, "--headless --dt 0.02 --script " + e2e::Script(dir, WithDir(kLookAgain, dir)));
    ASSERT_EQ(r.code, 0) << r.log;
    const json again = e2e::ReadJson(dir + "/again.json");
    EXPECT_EQ(again["player"]["mCash"], 84000);
    EXPECT_EQ(again["minigame"]["tools"]["owned"], json::array({"T1", "T2", "V1"}));
    EXPECT_FALSE(Active(again["scene"], "Licence2", "Cash"));
    // Licence3 still shows a price, so the missing price on Licence2 comes from its being owned
    // and not from a page that failed to open.
    EXPECT_TRUE(Active(again["scene"], "Licence3", "Cash")) << "an affordable licence shows its price";
    EXPECT_EQ(again["career"]["buildings"][0]["selected"]["Door"], 2);
    // The list is compared with the one from the first run, so the whole set of owned elements
    // must survive the restart, not just the new door.
    EXPECT_EQ(again["career"]["buildings"][0]["owned"], bought["career"]["buildings"][0]["owned"]);
    EXPECT_TRUE(Find(again["scene"], "W1_Brama2", "Workshop"));
    EXPECT_TRUE(Find(again["scene"], "Narzedzia2", "Workshop"));
}

} // namespace
