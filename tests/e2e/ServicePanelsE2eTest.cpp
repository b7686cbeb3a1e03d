// The service of a bike on the lift, driven through the real executable's script commands.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The three units all belong to K1, the only service listed, and give the card its count of 3 and
// its three rows. C1K17 alone has 0 as the fourth number after its code, and its row is the one
// expected as not detected. The 20 of C1K16 comes back as "20%" in the left panel.
void WriteSaves(const std::string& dir) {
    e2e::WritePlayerSaves(dir, 123456, 78);
    // A C_1 on the lift: the front wheel red and found, its shoes yellow and hidden, the disc red.
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:20:1:1:1:2^Unit:C1K17:60:2:2:0:2^Unit:C1K18:10:1:1:1:2"
        "^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
}

}  // namespace

TEST(ServicePanelsE2e, StartServiceOpenTheCardSelectDetachAndGoBack) {
    const std::string dir = e2e::TempDir("servicepanels");
    WriteSaves(dir);
    // Each tap is followed by a wait, so that the panels can settle before they are dumped. The
    // order matters: the service must be started before the card can be opened, and a part must be
    // selected before it can be removed.
    const std::string steps[] = {
        "frames 120",
        "tap C1_K1_Kolo",
        "frames 20",
        "tap PanelQuestion/ButtonOk",
        "frames 40",
        "tap PanelTop/ButtonService",
        "frames 40",
        "tap Items/Viewport/Content/ServiceItem",
        "frames 40",
        "tap PanelLeft/ButtonRemove",
        "frames 60",
        "tap PanelRight/ButtonBack",
        "frames 40",
    };
    std::string script;
    int n = 0;
    for (const std::string& step : steps) {
        script += step + "\n";
        // Finding "frames" at position 0 is a prefix test, so a dump follows each wait and none
        // follows a tap. The seven waits give d0 to d6: d0 is the idle workshop, d1 the question,
        // d2 the started service and d6 the view after Back.
        if (step.rfind("frames", 0) == 0) script += "dump " + dir + "/d" + std::to_string(n++) + ".json\n";
    }
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + e2e::Script(dir, script));
    auto at = [&dir](int i) { return e2e::ReadJson(dir + "/d" + std::to_string(i) + ".json")["workshop"]; };
    ASSERT_EQ(r.code, 0) << r.log;
    ASSERT_TRUE(e2e::HasBike(e2e::ReadJson(dir + "/d0.json"))) << "no C_1 on the lift";
    const json idle = at(0);
    EXPECT_FALSE(idle["bike"]["service"].get<bool>());
    EXPECT_TRUE(idle["panels"]["single"]["shown"].get<bool>()) << "a waiting bike offers the parking";

    // The whole dump is read here because at() returns only its workshop part. Comparing the full
    // array also means that no other pop-up may be open.
    EXPECT_EQ(e2e::ReadJson(dir + "/d1.json")["ui"]["mShowed"], json::array({"PanelQuestion"}));

    const json started = at(2);
    EXPECT_TRUE(started["bike"]["service"].get<bool>());
    EXPECT_TRUE(started["panels"]["right"]["shown"].get<bool>());
    EXPECT_FALSE(started["panels"]["single"]["shown"].get<bool>());
    // The order's Cash:1200 is shown with a dot between the thousands, and the points come from
    // its Player:40.
    EXPECT_EQ(started["card"]["cash"], "$1.200");
    EXPECT_EQ(started["card"]["points"], "40");

    const json card = at(3);
    EXPECT_TRUE(card["card"]["open"].get<bool>());
    EXPECT_EQ(card["card"]["selectedGroup"], "Wheel");
    EXPECT_EQ(card["card"]["groups"]["Wheel"], "3");
    ASSERT_EQ(card["card"]["rows"].size(), 3u);
    EXPECT_EQ(card["card"]["rows"][0]["part"], "C1_K1_Kolo");
    // A part not yet found still has its row and counts towards the 3; only its detected flag sets
    // it apart.
    EXPECT_FALSE(card["card"]["rows"][1]["detected"].get<bool>());

    const json selected = at(4);
    EXPECT_FALSE(selected["card"]["open"].get<bool>());
    EXPECT_EQ(selected["bike"]["selectedGroup"], "K1");
    EXPECT_EQ(selected["bike"]["selectedUnit"], "C1_K1_Kolo");
    EXPECT_TRUE(selected["panels"]["left"]["shown"].get<bool>());
    EXPECT_EQ(selected["panels"]["left"]["percent"], "20%");
    EXPECT_NE(selected["panels"]["hint"], "");

    const json detached = at(5);
    // The full list is compared, so removing the wheel must not take the shoes or the disc with
    // it.
    EXPECT_EQ(detached["detached"], json::array({"C1_K1_Kolo"}));
    EXPECT_FALSE(detached["panels"]["left"]["shown"].get<bool>());
    EXPECT_TRUE(detached["panels"]["right"]["detached"].get<bool>()) << "the detached parts can be opened";

    // Back clears the selection but does not undo the work: the wheel taken off before it must
    // still be in the detached list.
    const json back = at(6);
    EXPECT_EQ(back["bike"]["selectedGroup"], "");
    EXPECT_EQ(back["bike"]["selectedUnit"], "");
    EXPECT_EQ(back["detached"], json::array({"C1_K1_Kolo"}));
    EXPECT_TRUE(back["panels"]["right"]["shown"].get<bool>());
}
