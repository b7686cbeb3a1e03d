// Tasks through the real executable: a job finished across a restart completes a services task,
// its pop-up pays the reward once, and the next offer fills the free place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// The board job of a worn wheel, broken shoes and a missing carburettor; a services task one job
// short of its target, a cash task, a far master task, the career tasks all given, the next offer
// in 40 seconds.
void WriteSaves(const std::string& dir) {
    // The last number is the player's coins. The second run spends some of them on the wheel, so
    // the start value cannot serve to check the reward.
    e2e::WritePlayerSaves(dir, 20000, 50);
    const std::string board =
        "|Order^Type:1:0^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1K16:50:2:2:1:2^Unit:C1K17:10:1:1:1:2^Unit:C1S2:0:4:4:1:1"
        "^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(board + "|Data^TimeClient:900^TimeAuction:900|X"));
    // The master task carries a fifth field, its own target of 1000; the other two have just code,
    // progress and two flags.
    e2e::WriteFile(dir + "/Tasks.dat", e2e::Encode("|Tasks^C1:3:0:0^C11:100:0:0^ML:0:0:0:1000|Data^Time:40|X"));
    e2e::WriteFile(dir + "/TaskData.dat", e2e::Encode("|Cyclic^C1:1^C11:1|Levels^Career:11^Master:0|X"));
}

// A code that is not listed gives a null json, which the test also uses to prove that a task has
// left the list. Check for an object first where the result is kept in a const variable, because a
// const json must not be indexed by a key it lacks.
json Find(const json& dump, const std::string& code) {
    for (const auto& t : dump["tasks"]["list"])
        if (t["code"] == code) return t;
    return nullptr;
}

} // namespace

TEST(TasksE2e, AFinishedJobCompletesATaskWhoseRewardIsPaidOnceAndTheNextIsOffered) {
    const std::string dir = e2e::TempDir("tasks");
    WriteSaves(dir);
    const char* content = "/CanvasInterface/PanelOrders/Items/Viewport/Content/OrderItem";
    // Each entry is followed by its own dump, numbered from 0. In the last one the wheel sits on
    // the shoes, so the first Remove brings up the attach/detach panel and takes the wheel; the
    // shoes come off with the second.
    const std::vector<std::string> first = {
        "frames 120",                                                                      // a0 loaded
        std::string("tap /CanvasInterface/PanelTop/ButtonOrders\nframes 30\ntap ") + content +
            "\nframes 30\ntap PanelStartOrder/ButtonOk\nframes 60",                        // a1 on the lift
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40"
        "\ntap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 20"
        "\ntap PanelAttachDetach/ButtonOk\nframes 40"
        "\ntap C1_K1_Szczeki\nframes 30\ntap PanelLeft/ButtonRemove\nframes 40",            // a2 parts off
    };
    // The run quits in the middle of the job, and the second run continues from the same folder.
    // That makes the restart part of what is tested.
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " +
                               e2e::Script(dir, e2e::Steps(dir, "a", first) + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    auto at = [&dir](const std::string& tag, int i) {
        return e2e::ReadJson(dir + "/" + tag + std::to_string(i) + ".json");
    };
    const json loaded = at("a", 0);
    ASSERT_TRUE(loaded["tasks"].is_object()) << r.log;
    // Just the three saved tasks: the 40 seconds to the next offer have not run out yet.
    ASSERT_EQ(loaded["tasks"]["list"].size(), 3u) << loaded["tasks"].dump();
    EXPECT_EQ(Find(loaded, "C1")["progress"], 3);
    EXPECT_EQ(Find(loaded, "ML")["target"], 1000) << "the master task keeps its own target";
    EXPECT_EQ(Find(at("a", 2), "C1")["progress"], 3) << "nothing settled yet";

    const std::string rows = "PanelDetached/Items/Viewport/Content/";
    // The three faults are settled in three ways: the wheel repaired for coins, the shoes replaced
    // from the list, the missing carburettor bought for cash. By the frame counts at 0.02 seconds,
    // the first run lasts 9.2 seconds and this one 15.5 before its last entry, 24.7 in all. The
    // final 1000 frames add 20 and so carry the clock past the 40 seconds saved for the next
    // offer.
    const std::vector<std::string> second = {
        "frames 120",                                                                       // b0 restarted
        "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
        "tap PanelRight/ButtonDetached\nframes 30\n"
        "tap " + rows + "C1_K1_Kolo\nframes 5\ntap PanelDetached/Repair\nframes 40\n"
        "tap PanelLeftRepair/ButtonCoinsRepair\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60\n"
        "tap " + rows + "C1_K1_Szczeki\nframes 5\ntap PanelDetached/Replace\nframes 30\n"
        "tap PanelReplace/Items/Viewport/Content/C1_K1_Szczeki\nframes 30\n"
        "tap " + rows + "C1_S_Gaznik\nframes 30\ntap PanelMissingChoose/ButtonCash\nframes 30\n"
        "tap PanelDetached/AttachAll\nframes 20\ntap PanelQuestion/ButtonOk\nframes 200",     // b1 settlement
        "tap PanelEndOrder/ButtonOk\nframes 60",                                             // b2 paid
        "expect PanelEndTask active",                                                        // b3 the pop-up
        "tap PanelEndTask\nframes 5\ntap PanelEndTask\nframes 30",                           // b4 collected
        "frames 1000",                                                                       // b5 next offer
    };
    r = e2e::Run(dir, "--headless --dt 0.02 --seed 4 --script " +
                          e2e::Script(dir, e2e::Steps(dir, "b", second) + "quit\n"));
    ASSERT_EQ(r.code, 0) << r.log;
    // The bound is the number of entries in the second script. The checks below also pick dumps by
    // position, so adding or moving an entry means changing both.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(at("b", i).is_object()) << "dump b" << i << "\n" << r.log;

    // Dump 2 and not 1, because the job counts once its settlement panel has been confirmed.
    const json settled = at("b", 2);
    const json c1 = Find(settled, "C1");
    ASSERT_TRUE(c1.is_object()) << settled["tasks"].dump();
    EXPECT_EQ(c1["progress"], 4);
    EXPECT_EQ(c1["done"], true);
    // Reaching the target does not pay by itself; the reward waits for the pop-up to be tapped.
    EXPECT_EQ(c1["rewardTaken"], false);
    // The saved 100 plus the order's 1200 cash make 1300.
    EXPECT_EQ(Find(settled, "C11")["progress"], 1300) << "the job's pay counts into the cash task";
    EXPECT_EQ(settled["player"]["mInfoTask"], true);

    const json collected = at("b", 4);
    EXPECT_TRUE(Find(collected, "C1").is_null()) << "the collected task has left the list";
    ASSERT_EQ(collected["tasks"]["collected"].size(), 1u);
    EXPECT_EQ(collected["tasks"]["collected"][0]["code"], "C1");
    EXPECT_EQ(collected["tasks"]["collected"][0]["rewardTaken"], true);
    // Measured between the dumps just before and just after the pop-up, so the coins spent on the
    // wheel repair do not disturb the difference.
    EXPECT_EQ(collected["player"]["mCoins"].get<int>() - at("b", 3)["player"]["mCoins"].get<int>(), 5)
        << "paid once, though the pop-up was tapped twice";

    const json next = at("b", 5);
    ASSERT_EQ(next["tasks"]["list"].size(), 3u) << next["tasks"].dump();
    // The cash task and the master task keep their places and the new offer is added behind them,
    // at index 2.
    const json offered = next["tasks"]["list"][2];
    EXPECT_EQ(offered["kind"], "Cyclic");
    EXPECT_NE(offered["code"], "C11") << "not of a genre already current";
    EXPECT_EQ(offered["mNew"], true);
    EXPECT_EQ(next["player"]["mNewTasks"], true);

    // Both files in their record layouts, the master task with its target beside its flags.
    const std::string tasks = e2e::Decode(e2e::ReadFile(dir + "/Tasks.dat"));
    // A match at position 0 means the file starts with this text: C1 is gone, and the caret at the
    // end demands a further record, the new offer.
    EXPECT_EQ(tasks.rfind("|Tasks^C11:1300:0:0^ML:0:0:0:1000^", 0), 0u) << tasks;
    EXPECT_NE(tasks.find("|Data^Time:"), std::string::npos) << tasks;
    const std::string counters = e2e::Decode(e2e::ReadFile(dir + "/TaskData.dat"));
    // Just the start is compared; the counter values are left open.
    EXPECT_EQ(counters.rfind("|Cyclic^C1:", 0), 0u) << counters;
    EXPECT_NE(counters.find("|Levels^Career:11^Master:0|X"), std::string::npos) << counters;
}
