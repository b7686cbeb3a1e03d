// A client job from the order board to the settlement, through the real executable: accepted, its
// bike serviced part by part (with a restart in the middle), settled and paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// A player past the tutorial with room to pay, and one C_1 job on the order board: its front wheel
// worn (yellow), its brake shoes broken (red, under the wheel) and its carburettor missing.
void WriteSaves(const std::string& dir) {
    e2e::WritePlayerSaves(dir, 20000, 50);
    const std::string board =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
        "^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(board + "|Data^TimeClient:27^TimeAuction:29|X"));
}

json Part(const json& dump, const std::string& name) { return e2e::BikePart(dump, name); }

std::string State(const json& dump, const std::string& name) { return Part(dump, name)["state"]; }

}  // namespace

TEST(ClientJobE2e, FromTheBoardToTheSettlementWithARestartInTheMiddle) {
    const std::string dir = e2e::TempDir("clientjob");
    WriteSaves(dir);
    const char* content = "/CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem";
    // First session: take the job, start the service, try the shoes under the wheel: the game names the
    // wheel first and takes it off, then the shoes come off; the game is left in the middle.
    const std::vector<std::string> first = {
        "frames 120",                                                                      // a0 the board job
        std::string("tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\ntap ") + content +
            "\nframes 30\ntap PanelStartOrder/ButtonOk\nframes 60",                        // a1 on the lift
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40",               // a2 service
        "tap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20",              // a3 wheel first
        "tap PanelAttachDetach/ButtonOk\nframes 40",                                        // a4 wheel off
        "tap C1_K1_Szczeki\nframes 30",              // a5
        "tap PanelLeft/ButtonRemove\nframes 40",              // a6 shoes off
    };
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " +
                               e2e::Script(dir, e2e::Steps(dir, "a", first) + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    auto at = [&dir](const std::string& tag, int i) {
        return e2e::ReadJson(dir + "/" + tag + std::to_string(i) + ".json");
    };
    const json board = at("a", 0);
    ASSERT_EQ(e2e::MissingKeys(board, {"jobs", "workshop"}), "");
    const json lifted = at("a", 1);
    ASSERT_TRUE(lifted["workshop"]["bike"].is_object()) << "the accepted job's bike is on the lift";
    EXPECT_EQ(lifted["workshop"]["bike"]["model"], "C_1");
    EXPECT_EQ(State(lifted, "C1_S_Gaznik"), "missing");
    EXPECT_TRUE(at("a", 2)["workshop"]["bike"]["service"].get<bool>());
    EXPECT_NE(at("a", 6)["workshop"]["card"]["bonusTime"], at("a", 2)["workshop"]["card"]["bonusTime"])
        << "the bonus time counts down on the card while the service runs";
    const json blocked = at("a", 3);
    EXPECT_EQ(State(blocked, "C1_K1_Szczeki"), "attached") << "the wheel sits on the shoes";
    EXPECT_EQ(blocked["workshop"]["panels"]["attachDetach"]["info"], "You must disassemble first\nFront wheel");
    EXPECT_EQ(State(at("a", 4), "C1_K1_Kolo"), "detached");
    EXPECT_EQ(at("a", 4)["workshop"]["bike"]["selectedGroup"], "K1");
    EXPECT_EQ(State(at("a", 6), "C1_K1_Szczeki"), "detached");

    // Second session: the same bike comes back with the same parts off; repair, replace, buy, put
    // everything back and accept the settlement.
    const std::string rows = "PanelDetached/Items/Viewport/Content/";
    const std::vector<std::string> second = {
        "frames 120",                                                                      // b0 restarted
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
        "tap PanelRight/ButtonDetached\nframes 30",                                         // b1 the list
        "tap " + rows + "C1_K1_Kolo\nframes 5\ntap PanelDetached/Repair\nframes 40",        // b2 on the bench
        "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60",  // b3 repaired
        "tap " + rows + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Replace\nframes 30\n"
        "tap PanelReplace/Items/Viewport/Content/C1_K1_Szczeki\nframes 30",                 // b4 replaced
        "tap " + rows + "C1_S_Gaznik\nframes 30\ntap PanelMissingChoose/ButtonCash\nframes 30",  // b5 bought
        "tap PanelDetached/AttachAll\nframes 20\ntap PanelQuestion/ButtonOk\nframes 200",    // b6 settlement
        "tap PanelEndOrder/ButtonOk\nframes 60",                                            // b7 paid
    };
    r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " +
                          e2e::Script(dir, e2e::Steps(dir, "b", second) + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(at("b", i).is_object()) << "dump b" << i << "\n" << r.log;
    const json back = at("b", 0);
    ASSERT_TRUE(back["workshop"]["bike"].is_object()) << "the bike is on the lift again";
    EXPECT_EQ(back["workshop"]["bike"]["model"], "C_1");
    for (const char* off : {"C1_K1_Kolo", "C1_K1_Szczeki"}) EXPECT_EQ(State(back, off), "detached") << off;
    EXPECT_EQ(State(back, "C1_S_Gaznik"), "missing");
    EXPECT_EQ(back["workshop"]["detached"].size(), 3u);

    EXPECT_EQ(at("b", 2)["minigame"]["open"], "Vulcanization") << "a wheel goes to the tyre station";
    EXPECT_EQ(at("b", 2)["minigame"]["Vulcanization"]["unit"], "C1_K1_Kolo");
    EXPECT_EQ(Part(at("b", 3), "C1_K1_Kolo")["condition"], "repaired");
    EXPECT_NE(Part(at("b", 4), "C1_K1_Szczeki")["condition"], "damaged") << "a new part in place of the broken one";
    EXPECT_NE(State(at("b", 5), "C1_S_Gaznik"), "missing");

    const json settling = at("b", 6);
    const json figures = settling["jobs"]["settlement"];
    ASSERT_TRUE(figures.is_object()) << settling["ui"].dump();
    for (const auto& p : settling["workshop"]["bike"]["parts"]) EXPECT_EQ(p["state"], "attached") << p["name"];
    const json paid = at("b", 7);
    EXPECT_EQ(paid["player"]["mCash"].get<int>() - settling["player"]["mCash"].get<int>(),
              figures["total"].get<int>());
    EXPECT_GT(figures["total"].get<int>(), 0);
    EXPECT_EQ(paid["player"]["mPoints"].get<int>() - settling["player"]["mPoints"].get<int>(),
              figures["points"].get<int>());
    EXPECT_TRUE(paid["workshop"]["bike"].is_null()) << "the bike has left the lift";
    const std::string orders = e2e::Decode(e2e::ReadFile(dir + "/Orders.dat"));
    EXPECT_EQ(orders.find("Client:9^"), std::string::npos) << "the settled job is gone from the jobs file";
}
