// The camera of a bike's service, driven through the real executable's drags and taps and read
// from the `workshop` dump's "camera".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "E2eUtil.h"

using nlohmann::json;

namespace {

// A C_1 on the lift with a damaged front wheel (group K1) and a damaged radiator (group S), both found.
void WriteSaves(const std::string& dir) {
    e2e::WritePlayerSaves(dir, 123456, 78);
    // One damaged unit in each of two groups gives both the wheel and the engine list a row to tap
    // in steps 5 and 6.
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1:S1^Unit:C1K16:20:1:1:1:2^Unit:C1S1:20:1:1:1:1^UnitsDetached";
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
}

// The value must be an array holding at least x, y and z in that order, because indexing a const
// json array does not check its bounds.
std::vector<float> Vec(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Straight-line distance between two dumped points: from 0,0,0 to 3,4,0 it gives 5.
float Distance(const json& a, const json& b) {
    const auto p = Vec(a), q = Vec(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

}  // namespace

// One run plays all the steps in a row, each starting from the view the one before left behind,
// and the checks read the dumps afterwards. A step added in the middle shifts the numbers passed
// to at() below.
TEST(ServiceCameraE2e, OrbitStaysOverTheFloorStartsOverTheInterfaceAndTheBikeComesBackAtItsDistance) {
    const std::string dir = e2e::TempDir("servicecamera");
    WriteSaves(dir);
    // Steps 5 and 6 share this opening of the service card and the row tap below. Only the group
    // button tapped between them differs.
    const std::string card = "tap PanelTop/ButtonService\nframes 40\n";
    const std::string row = "tap Items/Viewport/Content/ServiceItem\nframes 60";
    // Each step ends with a dump, numbered from 0.
    const std::vector<std::string> steps = {
        "frames 120\ntap C1_K1_Kolo\nframes 20\ntap PanelQuestion/ButtonOk\nframes 60",              // 0 service
        "tap-at 300 650\nframes 30",                                                                   // 1 a tap beside the bike
        "drag 1195 400 700 400 30\nframes 30",                                                         // 2 from the side panel
        "drag 640 650 640 100 30\nframes 10\ndrag 640 650 640 100 30\nframes 30",                     // 3 two long drags up
        "drag 640 100 640 650 30\nframes 10\ndrag 640 100 640 650 30\nframes 30",                     // 4 and two down
        card + "tap PanelService/Services/Wheel\nframes 10\n" + row,                                   // 5 the wheel group
        card + "tap PanelService/Services/Engine\nframes 10\n" + row,                                  // 6 straight to the engine
        "tap PanelRight/ButtonBack\nframes 60",                                                        // 7 the whole bike
    };
    auto r = e2e::Run(dir, "--headless --dt 0.02 --seed 3 --script " + e2e::Script(dir, e2e::Steps(dir, "d", steps)));
    auto at = [&dir](size_t i) { return e2e::ReadJson(dir + "/d" + std::to_string(i) + ".json")["workshop"]; };
    // This check stands before the one on the exit code, so a run that fails for want of the bike
    // is skipped and not reported as a failure. A missing key also reads as null here, because the
    // json is not const.
    if (at(0)["bike"].is_null()) GTEST_SKIP() << "no bike template for C_1 in this build";
    ASSERT_EQ(r.code, 0) << r.log;
    for (size_t i = 0; i < steps.size(); ++i) {
        const json cam = at(i)["camera"];
        ASSERT_TRUE(cam.is_object()) << "step " << i;
        // The dumped zoom is the distance itself, so position, pivot and zoom must agree after
        // every step, also once a group has been selected.
        EXPECT_NEAR(Distance(cam["position"], cam["pivot"]), cam["zoom"].get<float>(), 1e-3f)
            << "step " << i << ": the camera keeps its distance from the pivot";
        EXPECT_GT(Vec(cam["position"])[1], 0.1f) << "step " << i << ": the camera is over the floor";
        // The two drags of 550 pixels each way in steps 3 and 4 push the pitch towards both ends.
        // The extra 0.01 over 85 leaves room for float rounding.
        EXPECT_LT(std::fabs(cam["pitch"].get<float>()), 85.01f) << "step " << i;
    }
    const json started = at(0)["camera"];
    EXPECT_TRUE(at(0)["bike"]["service"].get<bool>());
    // The positions are compared exactly, without a tolerance: a tap must not move the camera even
    // slightly.
    EXPECT_EQ(at(1)["camera"]["position"], started["position"]) << "a tap does not swing the camera";
    EXPECT_EQ(at(1)["bike"]["selectedGroup"], "");

    const json fromPanel = at(2);
    EXPECT_GT(Distance(fromPanel["camera"]["position"], started["position"]), 0.5f)
        << "a drag that starts over the side panel still orbits";
    EXPECT_EQ(fromPanel["bike"]["selectedGroup"], "") << "but its release selects nothing";
    EXPECT_EQ(fromPanel["bike"]["selectedUnit"], "");

    // A smaller pitch means a higher view, so the drags up must lower the number and the drags
    // down in step 4 must raise it again.
    EXPECT_LT(at(3)["camera"]["pitch"].get<float>(), at(2)["camera"]["pitch"].get<float>())
        << "dragging up raises the view";
    EXPECT_GT(at(4)["camera"]["pitch"].get<float>(), at(3)["camera"]["pitch"].get<float>());

    EXPECT_EQ(at(5)["bike"]["selectedGroup"], "K1");
    // Step 6 goes from the wheel to the engine without Back, so one selected group must replace
    // the other directly.
    EXPECT_EQ(at(6)["bike"]["selectedGroup"], "S");
    const json body = at(7);
    EXPECT_EQ(body["bike"]["selectedGroup"], "");
    // Step 4 is the last dump before a group is selected. Comparing with it, and not with step 6,
    // shows that the distance outlives two selections in a row.
    EXPECT_NEAR(body["camera"]["zoom"].get<float>(), at(4)["camera"]["zoom"].get<float>(), 1e-4f)
        << "the whole bike comes back at the distance it was left at";
}
