// Each answer of a rewarded video or an interstitial at each place the game offers one, through the
// real executable: only a finished video pays, and it pays the gift shown, once.
#include <gtest/gtest.h>

#include <string>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

const json* Find(const json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    const json& kids = node.is_object() ? node["children"] : node;
    if (kids.is_array())
        for (const auto& k : kids)
            if (const json* f = Find(k, name)) return f;
    return nullptr;
}

// The text of the named child under a named object of the scene tree.
std::string TextUnder(const json& dump, const std::string& parent, const std::string& child) {
    const json* p = Find(dump["scene"], parent);
    const json* c = p ? Find(*p, child) : nullptr;
    return c ? c->value("text", "") : "";
}

bool Active(const json& dump, const std::string& name) {
    const json* n = Find(dump["scene"], name);
    return n && n->value("active", false);
}

int CallsOf(const json& dump, const std::string& service, const std::string& method) {
    int n = 0;
    for (const auto& c : dump["platform"]["calls"])
        if (c["service"] == service && c["method"] == method) ++n;
    return n;
}

struct Answer {
    const char* word;
    bool pays;
};
const Answer kAnswers[] = {{"finished", true}, {"skipped", false}, {"failed", false}};

} // namespace

// The gift offer comes after 300 game seconds; "yes" shows a video and withdraws the offer; only a
// finished video pays the gift the dialog showed, and a second answer pays nothing.
TEST(AdsE2e, TheGiftOfferPaysOnlyAFinishedVideoOnce) {
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.word);
        const std::string dir = e2e::TempDir("adsgift");
        e2e::WritePlayerSaves(dir, 20000, 50);
        const std::string script = "frames 400\ndump " + dir + "/offer.json\n"
                                   "tap PanelLeftGift\nframes 30\ndump " + dir + "/dialog.json\n"
                                   "tap PanelQuestionGift/ButtonOk\nframes 30\n"
                                   "ad " + a.word + "\nframes 5\ndump " + dir + "/paid.json\n"
                                   "ad finished\nframes 5\ndump " + dir + "/again.json\n";
        auto r = e2e::Run(dir, "--headless --dt 1 --seed 7 --script " + e2e::Script(dir, script));
        ASSERT_EQ(r.code, 0) << r.log << e2e::ReadFile(dir + "/stdout.txt");
        const json offer = e2e::ReadJson(dir + "/offer.json");
        const json dialog = e2e::ReadJson(dir + "/dialog.json");
        const json paid = e2e::ReadJson(dir + "/paid.json");
        const json again = e2e::ReadJson(dir + "/again.json");
        EXPECT_TRUE(Active(offer, "PanelLeftGift"));
        const bool cash = Active(dialog, "GiftCash");
        EXPECT_NE(cash, Active(dialog, "GiftCoins"));
        const int amount = std::stoi(TextUnder(dialog, cash ? "GiftCash" : "GiftCoins", "Count"));
        EXPECT_TRUE(cash ? (amount == 100 || amount == 200) : (amount == 1 || amount == 2)) << amount;
        EXPECT_EQ(CallsOf(paid, "AdsService", "Show"), 1);
        const char* key = cash ? "mCash" : "mCoins";
        const char* other = cash ? "mCoins" : "mCash";
        EXPECT_EQ(paid["player"][key].get<int>(), offer["player"][key].get<int>() + (a.pays ? amount : 0));
        EXPECT_EQ(paid["player"][other], offer["player"][other]);
        EXPECT_EQ(again["player"][key], paid["player"][key]);
        EXPECT_FALSE(Active(paid, "PanelQuestionGift"));
    }
}

namespace {

struct Place {
    const char* name;
    const char* steps; // from the bike on the lift to the ad
    int videos;        // rewarded videos asked for
};

} // namespace

// The settlement's accept and double pay and the removal from the lift, each with every answer:
// the double pay pays twice only on a finished video and the single amount otherwise, the others
// never depend on the answer, and the video is asked for once.
TEST(AdsE2e, SettlementPaysDoubleOnlyOnAFinishedVideo) {
    const Place places[] = {
        {"accept", "tap PanelEndOrder/ButtonOk\nframes 30\n", 0},
        {"double pay", "tap PanelEndOrder/ButtonADS\nframes 30\n", 1},
        {"removal",
         "tap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
         "tap PanelRight/ButtonDelete\nframes 20\ntap PanelQuestion/ButtonOk\nframes 30\n",
         0},
    };
    int accepted = -1;
    for (const Place& p : places) {
        for (const Answer& a : kAnswers) {
            SCOPED_TRACE(std::string(p.name) + " " + a.word);
            const std::string dir = e2e::TempDir("adsjob");
            e2e::WriteSettlementJob(dir);
            const bool settles = std::string(p.name) != "removal";
            const std::string script = std::string(settles ? e2e::kToTheSettlement : "frames 120\n") + "dump " + dir +
                                       "/before.json\n" + p.steps + "ad " + a.word + "\nframes 5\ndump " + dir +
                                       "/after.json\n";
            auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + e2e::Script(dir, script));
            ASSERT_EQ(r.code, 0) << r.log << e2e::ReadFile(dir + "/stdout.txt");
            const json before = e2e::ReadJson(dir + "/before.json");
            const json after = e2e::ReadJson(dir + "/after.json");
            EXPECT_EQ(CallsOf(after, "AdsService", "Show"), p.videos);
            EXPECT_EQ(after["player"]["mCoins"], before["player"]["mCoins"]);
            const int paid = after["player"]["mCash"].get<int>() - before["player"]["mCash"].get<int>();
            if (std::string(p.name) == "accept") {
                EXPECT_GT(paid, 0);
                if (accepted < 0) accepted = paid;
                EXPECT_EQ(paid, accepted);
            } else if (std::string(p.name) == "double pay") {
                EXPECT_EQ(paid, (a.pays ? 2 : 1) * accepted);
            } else {
                EXPECT_EQ(paid, 0);
                EXPECT_FALSE(before["jobs"]["workshop"].is_null());
                EXPECT_TRUE(after["jobs"]["workshop"].is_null()) << after["jobs"]["workshop"].dump();
            }
        }
    }
}
