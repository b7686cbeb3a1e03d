// The detached parts of a bike on the lift: listed, repaired, replaced, bought and put back,
// driven through the real executable's script commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// A rich player and a C_1 on the lift with its front wheel (yellow) and brake shoes (red) off and
// its carburettor missing.
void WriteSaves(const std::string& dir) {
    e2e::WritePlayerSaves(dir, 20000, 5);
    // UnitsDetached names the two parts that are off but present. C1S2 has a Unit entry without
    // being named there: it is the missing carburettor, the same entry WriteSettlementJob uses.
    // The list opened in step 1 has to show all three.
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
        "^UnitsDetached:C1K16:C1K17";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// Scene path of the list's rows; adding a part's name gives the row to tap.
const char* kRows = "PanelDetached/Items/Viewport/Content/";

// Keeps the dump's order and any duplicates, so comparing the result with a vector checks the
// order and the number of rows as well as the names.
std::vector<std::string> RowParts(const json& lists) {
    std::vector<std::string> out;
    for (const auto& r : lists["detached"]["rows"]) out.push_back(r["part"].get<std::string>());
    return out;
}

}  // namespace

// The whole script plays in one process and the dumps are examined afterwards. Each step starts
// from the state the one before it left, including the selected row and the open panel, so steps
// cannot be reordered or dropped on their own.
TEST(DetachedPanelsE2e, DetachedPartsAreRepairedReplacedBoughtAndPutBackUntilTheJobIsDone) {
    const std::string dir = e2e::TempDir("detachedpanels");
    WriteSaves(dir);
    // A std::string copy, because two character pointers cannot be joined with + in the steps
    // below.
    const std::string rows = kRows;
    // Each step ends with a dump, numbered from 0.
    const std::vector<std::string> steps = {
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40",                   // 0 service started
        "tap PanelRight/ButtonDetached\nframes 30",                                             // 1 the list
        "tap " + rows + "C1_K1_Kolo\nframes 5",                                                  // 2 yellow selected
        "tap PanelDetached/Repair\nframes 40",                                                   // 3 at the tyre station
        "tap PanelRightSingle/Button\nframes 40",                                                // 4 back unrepaired
        "tap " + rows + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Replace\nframes 30",         // 5 replacement list
        "tap PanelReplace/Items/Viewport/Content/C1_K1_Szczeki\nframes 30",                      // 6 replaced
        "tap " + rows + "C1_S_Gaznik\nframes 30",                                                // 7 the chooser
        "tap PanelMissingChoose/ButtonCash\nframes 30",                                          // 8 bought
        "tap PanelDetached/Attach\nframes 40",                                                   // 9 carburettor on
        "tap " + rows + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Attach\nframes 40",          // 10 shoes on
        "tap PanelRight/ButtonDetached\nframes 30\ntap " + rows + "C1_K1_Kolo\nframes 5\n"
        "tap PanelDetached/Repair\nframes 40",                                                   // 11 the tyre station again
        "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60", // 12 repaired
        "tap PanelDetached/Attach\nframes 60",                                                   // 13 all on: settled
    };
    std::string script = "frames 120\ndump " + dir + "/idle.json\n";
    // Step i writes d<i>.json, which at(i) reads back. Inserting a step shifts the index of each
    // later one, in the checks as well as in the step comments.
    for (size_t i = 0; i < steps.size(); ++i) script += steps[i] + "\ndump " + dir + "/d" + std::to_string(i) + ".json\n";
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + e2e::Script(dir, script));
    auto at = [&dir](size_t i) { return e2e::ReadJson(dir + "/d" + std::to_string(i) + ".json"); };
    // Reading before the exit code is checked does no harm: ReadJson parses without exceptions, so
    // a missing file gives a discarded value and the assertion below can still show the log.
    const json idle = e2e::ReadJson(dir + "/idle.json");
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_TRUE(e2e::HasBike(idle)) << "no C_1 on the lift";
    const json started = at(0);
    // Taken after the service has started, so the difference at step 8 covers just what was spent
    // since then.
    const int cash0 = started["player"]["mCash"].get<int>();
    EXPECT_TRUE(started["workshop"]["bike"]["service"].get<bool>());

    const json list = at(1)["workshop"]["lists"];
    EXPECT_TRUE(list["detached"]["open"].get<bool>());
    // Expected in exactly this order, which differs from the order of the units in the save.
    EXPECT_EQ(RowParts(list), (std::vector<std::string>{"C1_S_Gaznik", "C1_K1_Kolo", "C1_K1_Szczeki"}))
        << "each part once, the missing one first";
    EXPECT_TRUE(list["detached"]["attachAll"].get<bool>());

    const json yellow = at(2)["workshop"]["lists"]["detached"];
    EXPECT_EQ(yellow["selected"], "C1_K1_Kolo");
    EXPECT_TRUE(yellow["repair"].get<bool>());
    // The worn wheel can be repaired but not put on yet; attach turns true for it at step 12,
    // after the repair.
    EXPECT_FALSE(yellow["attach"].get<bool>() || yellow["replace"].get<bool>());

    const json bench = at(3)["workshop"];
    EXPECT_EQ(at(3)["minigame"]["open"], "Vulcanization") << "a wheel goes to the tyre station";
    EXPECT_EQ(at(3)["minigame"]["Vulcanization"]["unit"], "C1_K1_Kolo");
    // The price is dumped as text. It is the same 2 coins that step 12 takes from the player's 5.
    EXPECT_EQ(bench["panels"]["repair"]["price"], "2") << "the coin skip shows its price";
    EXPECT_FALSE(bench["lists"]["detached"]["open"].get<bool>());
    const json back = at(4)["workshop"];
    EXPECT_FALSE(back["bench"]["open"].get<bool>());
    EXPECT_TRUE(back["lists"]["detached"]["open"].get<bool>()) << "the tyre station hands back to the list";
    // Leaving the tyre station keeps the wheel selected and still in need of repair, so opening
    // and closing it has changed nothing.
    EXPECT_EQ(back["lists"]["detached"]["selected"], "C1_K1_Kolo");
    EXPECT_TRUE(back["lists"]["detached"]["repair"].get<bool>());

    const json replace = at(5)["workshop"]["lists"]["replace"];
    EXPECT_TRUE(replace["open"].get<bool>());
    std::vector<std::string> offered = replace["entries"];
    // Searches the offered entries rather than comparing the whole list, so further offers do not
    // break the test.
    EXPECT_NE(std::find(offered.begin(), offered.end(), "C1_K1_Szczeki"), offered.end());
    const json replaced = at(6)["workshop"];
    EXPECT_FALSE(replaced["lists"]["replace"]["open"].get<bool>());
    EXPECT_TRUE(replaced["lists"]["detached"]["attach"].get<bool>()) << "the new shoes can go on";
    // The condition tells the two ways of fixing a part apart, which the attach flag alone could
    // not.
    EXPECT_EQ(e2e::BikePart(at(6), "C1_K1_Szczeki")["condition"], "replaced") << "new shoes, not repaired ones";

    const json chooser = at(7)["workshop"]["lists"]["missing"];
    EXPECT_TRUE(chooser["open"].get<bool>());
    EXPECT_EQ(chooser["selected"], "new");
    EXPECT_EQ(chooser["new"]["part"], "C1_S_Gaznik");
    // Read from the dump once and used again at step 8, which ties the shown price to the amount
    // charged.
    const int price = chooser["new"]["cash"].get<int>();
    EXPECT_EQ(price, 500);
    EXPECT_EQ(chooser["new"]["coins"], 5);
    EXPECT_LT(chooser["used"]["cash"].get<int>(), price);
    const json bought = at(8);
    EXPECT_EQ(bought["player"]["mCash"].get<int>(), cash0 - price) << "the chooser charges what it shows";
    EXPECT_TRUE(bought["workshop"]["lists"]["detached"]["open"].get<bool>());
    EXPECT_TRUE(bought["workshop"]["lists"]["detached"]["attach"].get<bool>());
    // The bought part becomes the selected row, which is why step 9 can tap Attach without tapping
    // a row first.
    EXPECT_EQ(bought["workshop"]["lists"]["detached"]["selected"], "C1_S_Gaznik");

    // One row goes with each part put on: the carburettor at step 9, then the shoes at step 10,
    // leaving the wheel.
    EXPECT_EQ(RowParts(at(9)["workshop"]["lists"]), (std::vector<std::string>{"C1_K1_Kolo", "C1_K1_Szczeki"}));
    EXPECT_EQ(RowParts(at(10)["workshop"]["lists"]), (std::vector<std::string>{"C1_K1_Kolo"}));

    EXPECT_EQ(at(11)["minigame"]["open"], "Vulcanization");
    const json repaired = at(12);
    EXPECT_TRUE(repaired["minigame"]["open"].is_null());
    EXPECT_TRUE(repaired["workshop"]["lists"]["detached"]["attach"].get<bool>()) << "green after the tyre station";
    // The carburettor was paid for in cash, so the 5 starting coins were untouched until the skip:
    // 5 - 2 = 3.
    EXPECT_EQ(repaired["player"]["mCoins"].get<int>(), 3) << "the tyre skip costs 2 coins";

    const json done = at(13);
    // Checks the workshop's own record of detached parts as well as the panel, since a closed list
    // alone would not prove that the wheel went on.
    EXPECT_TRUE(done["workshop"]["detached"].empty());
    EXPECT_FALSE(done["workshop"]["lists"]["detached"]["open"].get<bool>());
    // Putting on the last part has to bring up the settlement by itself: step 13 taps nothing but
    // Attach. The search allows other panels to be shown beside it.
    const json shown = done["ui"]["mShowed"];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "PanelEndOrder"), shown.end()) << shown.dump();
}
