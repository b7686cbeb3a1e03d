// The ride's music player, the dashboard gauges and the river boats.
#include "engine/anim/Tween.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ride/RideDecor.h"
#include "engine/core/Time.h"
#include "engine/runner/Runner.h"
#include "engine/ui/TextMesh.h"
#include "game/core/Player.h"
#include "game/ride/KeepNeerAngel.h"
#include "game/ride/MixPlayer.h"
#include "game/ride/RiverBoats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <regex>
#include <set>

namespace {

using tv::Vec3;

class RideExtras : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in global state: scenes, tweens, game time and
    // audio. Both random generators get a fixed seed so that runs repeat. The music volume is
    // static, so it is saved here and put back in TearDown.
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::Tween::KillAll();
        tv::Time::Reset();
        tv::SceneLoader::Install();
        tv::AudioEngine::Open(true);
        tv::Random::Seed(11);
        RideDecor::Seed(11);
        mMusic = Player::mMusic;
        tv::SceneManager::NewEmptyScene("Ride");
    }
    void TearDown() override {
        tv::SceneManager::Reset();
        tv::Tween::KillAll();
        tv::AudioEngine::Close();
        Player::mMusic = mMusic;
    }
    static tv::SceneObject* Root(const std::string& name) { return tv::SceneManager::ActiveScene()->CreateRoot(name); }
    // Frames of dt until `seconds` of game time have passed; `each` runs after every frame.
    static void Run(float seconds, float dt = 0.02f, const std::function<void()>& each = {}) {
        // Stopping half a frame early keeps rounding in the summed time from adding a frame.
        // Run(2.0, 0.05) ends after 40 steps even if the sum comes to slightly less than 2.
        const float end = tv::Time::time + seconds - dt * 0.5f;
        while (tv::Time::time < end) {
            tv::Runner::Step(dt);
            if (each) each();
        }
    }
    // A silent mono clip at 8000 samples a second; half a second is 4000 zero samples. Its length
    // is what the tests rely on.
    static std::shared_ptr<tv::AudioClip> Song(float seconds, const std::string& name) {
        return tv::AudioClip::FromSamples(8000, 1, std::vector<int16_t>(static_cast<size_t>(8000 * seconds)), name);
    }
    // Signed difference folded into -180 to 180, so that angles on either side of zero compare as
    // close: 359 against 1 gives -2, not 358.
    static float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

    float mMusic = 1.0f;
};

// ---------------------------------------------------------------- music

struct MusicRun {
    std::vector<tv::AudioClip*> played; // in order, a restart of the same song counted again
    std::vector<float> at;              // game time of each start
    int silentFrames = 0;               // after the first start
};

// Steps the whole scene for the given time and looks at the player's source after each frame,
// noting each start of a song. It needs m_source to be set. Other objects in the scene advance as
// well, which lets one call test several players.
MusicRun Listen(MixPlayer* player, float seconds) {
    MusicRun run;
    tv::AudioSource* source = player->m_source.get();
    tv::AudioClip* last = nullptr;
    float lastTime = 0.0f;
    std::function<void()> each = [&] {
        if (!source->isPlaying()) {
            // Silence before the first song is the player's initial wait and is not counted.
            if (!run.played.empty()) ++run.silentFrames;
            last = nullptr; // the source does not loop: whatever plays next was started anew
            return;
        }
        tv::AudioClip* now = source->clip.get();
        const float t = source->time();
        // A new clip is a start, and so is the same clip with its position gone back, as when a
        // song ends and restarts between two looks: 0.49 s in one frame, 0.01 s in the next.
        if (now != last || t < lastTime) {
            run.played.push_back(now);
            run.at.push_back(tv::Time::time);
        }
        last = now;
        lastTime = t;
    };
    const float end = tv::Time::time + seconds;
    // The 0.01 is half a step, the same guard against an extra frame as in Run.
    while (tv::Time::time < end - 0.01f) {
        tv::Runner::Step(0.02f);
        each();
    }
    return run;
}

MixPlayer* MakePlayer(tv::SceneObject* o, std::vector<std::shared_ptr<tv::AudioClip>> songs) {
    auto* source = o->AddComponent<tv::AudioSource>();
    // Without this the source could start by itself, and the starts would no longer be the
    // player's doing.
    source->playOnAwake = false;
    auto* player = o->AddComponent<MixPlayer>();
    // The songs and the source are handed over after the component is added, so the caller must
    // not step the runner before this function returns.
    player->Songs = std::move(songs);
    player->m_source = source;
    return player;
}

TEST_F(RideExtras, TwoSongsAlternateStrictlyEachStartingWhenTheOtherEnds) {
    Player::mMusic = 0.35f;
    auto a = Song(0.5f, "A"), b = Song(0.8f, "B");
    MixPlayer* player = MakePlayer(Root("Music"), {a, b});
    tv::Runner::Step(0.02f);
    tv::Runner::Step(0.02f);
    EXPECT_EQ(player->m_source->clip, nullptr) << "it waits two physics steps";

    // The two songs average 0.65 s, so 8 s hold about twelve starts. Asking for ten leaves room
    // for a frame lost between songs.
    const MusicRun run = Listen(player, 8.0f);
    ASSERT_GE(run.played.size(), 10u);
    EXPECT_FLOAT_EQ(player->m_source->volume, 0.35f) << "the music volume of the options";
    for (size_t i = 1; i < run.played.size(); ++i) {
        EXPECT_NE(run.played[i], run.played[i - 1]) << "start " << i;
        // The gap between two starts is the length of the song that was playing before, with one
        // frame of 0.02 s as tolerance.
        const float length = run.played[i - 1] == a.get() ? 0.5f : 0.8f;
        EXPECT_NEAR(run.at[i] - run.at[i - 1], length, 0.021f) << "start " << i;
    }
    EXPECT_LE(run.silentFrames, static_cast<int>(run.played.size())) << "at most a frame between songs";
    // The id is the index in Songs of the song started last.
    EXPECT_EQ(player->id, run.played.back() == a.get() ? 0 : 1);
}

TEST_F(RideExtras, OneSongPlaysAgainAndAnEmptyListStaysSilent) {
    auto only = Song(0.5f, "Only");
    MixPlayer* one = MakePlayer(Root("One"), {only});
    MixPlayer* none = MakePlayer(Root("None"), {});
    // This player has a song but no source, the counterpart of the one with a source but no songs.
    // Neither may keep a call to PlayNext waiting.
    MixPlayer* sourceless = Root("NoSource")->AddComponent<MixPlayer>();
    sourceless->Songs = {only};

    // Listening to the first player also runs the other two, so their checks below come after 4 s
    // of play.
    const MusicRun run = Listen(one, 4.0f);
    ASSERT_GE(run.played.size(), 7u) << "replayed every half second";
    for (size_t i = 1; i < run.played.size(); ++i) EXPECT_NEAR(run.at[i] - run.at[i - 1], 0.5f, 0.021f);
    EXPECT_EQ(one->id, 0);

    EXPECT_EQ(none->m_source->clip, nullptr);
    EXPECT_FALSE(none->m_source->isPlaying());
    EXPECT_FALSE(none->IsInvoking("PlayNext"));
    EXPECT_FALSE(sourceless->IsInvoking("PlayNext"));
}

// ---------------------------------------------------------------- gauges

// Seven significant digits first, then half away from zero: 0.95f (0.94999999) shows "1.0".
TEST(SpeedText, OneDecimalRoundedHalfAwayFromZeroWithoutALeadingZero) {
    struct Case {
        float value;
        const char* text;
    };
    // Ties go away from zero on both sides: 0.25 gives ".3" and -0.25 gives "-.3". A value that
    // rounds to zero loses its minus sign, as -0.01 shows. 120.25 and 120.75 are exact in binary,
    // so they are true ties, while 0.45f lies just below its tie and reaches it through the first
    // rounding.
    for (const Case& c : {Case{0.5f, ".5"}, Case{0.0f, ".0"}, Case{0.04f, ".0"}, Case{0.25f, ".3"}, Case{0.95f, "1.0"}, Case{0.45f, ".5"}, Case{0.05f, ".1"}, Case{0.004f, ".0"},
                          Case{1.0f, "1.0"}, Case{9.96f, "10.0"}, Case{120.0f, "120.0"}, Case{120.25f, "120.3"},
                          Case{120.75f, "120.8"}, Case{121.0f, "121.0"}, Case{1234.56f, "1234.6"}, Case{-0.5f, "-.5"},
                          Case{-0.25f, "-.3"}, Case{-0.01f, ".0"}})
        EXPECT_EQ(KeepNeerAngel::SpeedText(c.value), c.text) << c.value;
    // Far beyond the range of an integer type, so the digits must not pass through one. Only the
    // leading three are compared.
    EXPECT_EQ(KeepNeerAngel::SpeedText(3e38f).substr(0, 3), "300") << "large values keep their digits";
}

TEST(ClockText, HourAndMinuteAsPlainNumbers) {
    // Neither part is padded with zeros: five past nine is "9:5".
    EXPECT_EQ(KeepNeerAngel::ClockText(0, 0), "0:0");
    EXPECT_EQ(KeepNeerAngel::ClockText(9, 5), "9:5");
    EXPECT_EQ(KeepNeerAngel::ClockText(12, 0), "12:0");
    EXPECT_EQ(KeepNeerAngel::ClockText(23, 59), "23:59");
}

// The tex field decides what the gauge is: with a text child it is a display, showing speed or the
// clock by showSpeed, and without one it is a needle that turns its own object around KeepNear.
KeepNeerAngel* MakeGauge(tv::SceneObject* o, float keepNear, bool display, bool showSpeed) {
    auto* g = o->AddComponent<KeepNeerAngel>();
    g->KeepNear = keepNear;
    g->showSpeed = showSpeed;
    if (display) g->tex = o->CreateChild("display")->AddComponent<tv::TextMesh>();
    return g;
}

TEST_F(RideExtras, SpeedGaugeFlickersWithinItsRangeOnAWholeSecondInterval) {
    // Zero or more digits, a point and one digit, so both ".5" and "120.3" match.
    const std::regex pattern(R"(\d*\.\d)");
    for (float keepNear : {0.0f, 120.0f}) {
        SCOPED_TRACE(keepNear);
        const float started = tv::Time::time;
        KeepNeerAngel* gauge = MakeGauge(Root("Speed"), keepNear, true, true);
        std::vector<float> changes;
        std::set<std::string> texts;
        std::string last;
        Run(40.0f, 0.02f, [&] {
            const std::string& now = gauge->tex->text();
            // Empty at first like the display's own text, so the blank display is not taken for a
            // reading. A reading that repeats the last one is not seen either, which is why the
            // gaps checked below may be several seconds long.
            if (now == last) return;
            last = now;
            changes.push_back(tv::Time::time);
            texts.insert(now);
            EXPECT_TRUE(std::regex_match(now, pattern)) << now;
            const float v = std::stof(now.front() == '.' ? "0" + now : now);
            EXPECT_GE(v, keepNear);
            // The upper limit is included because a reading is rounded to one decimal and may
            // reach it.
            EXPECT_LE(v, keepNear + 1.0f);
        });
        ASSERT_GE(changes.size(), 12u);
        EXPECT_NEAR(changes[0] - started, 2.0f, 0.07f) << "1 s of waiting, then 1 s to the first reading";
        // Changes may be 1, 2 or more seconds apart, but each must fall on the same one-second
        // grid: a change 3 s after the first leaves a remainder of 0.
        for (float t : changes) EXPECT_NEAR(std::remainder(t - changes[0], 1.0f), 0.0f, 0.03f) << t;
        // A range one unit wide has eleven readings with one decimal, so five different ones show
        // that it really varies.
        EXPECT_GE(texts.size(), 5u);
        EXPECT_EQ(tv::Tween::ActiveCount(), 0) << "a display has no needle";
        // Removed at once, so that the gauge of the next range runs alone.
        tv::SceneObject::DestroyImmediate(gauge->gameObject());
    }
}

TEST_F(RideExtras, ClockGaugeShowsTheLocalTimeEveryMinute) {
    KeepNeerAngel* gauge = MakeGauge(Root("Clock"), 0.0f, true, false);
    auto localText = [] {
        const std::time_t now = std::time(nullptr);
        const std::tm* t = std::localtime(&now);
        return KeepNeerAngel::ClockText(t->tm_hour, t->tm_min);
    };
    // The first text is due after 2 s of game time, as for the speed gauge. 1.9 s is just before
    // it, and the next 0.3 s pass it.
    Run(1.9f, 0.05f);
    EXPECT_EQ(gauge->tex->text(), "");
    // The text comes from the real clock, which may reach a new minute while the frames run, so
    // the time is taken on both sides and either is accepted.
    const std::string before = localText();
    Run(0.3f, 0.05f);
    const std::string after = localText();
    const std::string shown = gauge->tex->text();
    EXPECT_TRUE(shown == before || shown == after) << shown;

    // A mark the gauge would not write itself. The frames run faster than real time, so the
    // refreshed text may equal the old one and would not show that it was written again.
    gauge->tex->SetText("x");
    // Ends at about 61.9 s of game time, before the refresh due at about 62 s. The 0.3 s after it
    // go past.
    Run(59.7f, 0.05f);
    EXPECT_EQ(gauge->tex->text(), "x") << "not before the minute is up";
    Run(0.3f, 0.05f);
    EXPECT_NE(gauge->tex->text(), "x");
}

TEST_F(RideExtras, NeedleStartsSwingingAfterASecond) {
    tv::SceneObject* o = Root("Needle");
    o->transform().SetLocalEulerAngles({0, 0, 30});
    KeepNeerAngel* gauge = MakeGauge(o, 30.0f, false, false);
    Run(0.96f);
    EXPECT_EQ(tv::Tween::ActiveCount(), 0);
    Run(0.1f);
    EXPECT_EQ(tv::Tween::ActiveCount(), 1);
    // A needle gets its motion from tweens and must not have the display's repeating call as well.
    EXPECT_FALSE(gauge->IsInvoking("UpdateDisplay"));
    // Each swing ends 0 or 1 degree from the rest angle of 30, so between swings the needle stays
    // within one degree on either side.
    Run(6.0f, 0.02f, [&] { EXPECT_LE(std::fabs(AngleDiff(o->transform().localEulerAngles().z, 30.0f)), 1.001f); });
    EXPECT_EQ(tv::Tween::ActiveCount(), 1) << "always one tween after another";
}

TEST_F(RideExtras, NeedleSwingsUpSlowlyAndDownQuicklyAroundItsRestAngle) {
    const float k = 40.0f;
    RideDecor::Seed(21);
    std::vector<int> r;
    // Records the draws in advance. After the same seed is set again the gauge must draw the same
    // numbers, which holds as long as it takes one Range(0, 2) for each swing and nothing else
    // draws in between.
    for (int i = 0; i < 12; ++i) r.push_back(RideDecor::Range(0, 2));
    RideDecor::Seed(21);

    tv::SceneObject* o = Root("Needle");
    o->transform().SetLocalEulerAngles({10, 20, k});
    KeepNeerAngel* gauge = MakeGauge(o, k, false, false);
    auto z = [&] { return o->transform().localEulerAngles().z; };
    // Started directly, and only the tweens are advanced below. The runner is not stepped, so the
    // gauge's own one-second start does not interfere.
    gauge->UP();
    float from = k;
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        const bool up = i % 2 == 0;
        // Even turns go up from the rest angle and odd ones down, each by its draw of 0 or 1. The
        // distance counts from the rest angle, not from where the last swing ended.
        const float target = up ? k + static_cast<float>(r[i]) : k - static_cast<float>(r[i]);
        const float duration = up ? 1.0f : 0.3f;
        tv::Tween::Update(duration * 0.5f, duration * 0.5f);
        // Cubic ease-out at half time has covered 1 - 0.5^3 = 0.875 of the way. From 40 to 41 that
        // is 40.875; from 41 down to 39 it is 39.25.
        EXPECT_NEAR(AngleDiff(z(), from + (target - from) * 0.875f), 0.0f, 0.02f) << "cubic ease-out at half time";
        tv::Tween::Update(duration * 0.5f, duration * 0.5f);
        EXPECT_NEAR(AngleDiff(z(), target), 0.0f, 0.01f);
        // The x and y angles have to survive, because the swing turns z alone.
        EXPECT_NEAR(AngleDiff(o->transform().localEulerAngles().x, 10.0f), 0.0f, 0.01f);
        EXPECT_NEAR(AngleDiff(o->transform().localEulerAngles().y, 20.0f), 0.0f, 0.01f);
        EXPECT_EQ(tv::Tween::ActiveCount(), 1) << "the other swing follows";
        from = target;
    }
}

TEST_F(RideExtras, NeedleTurnsTheShorterWayAcrossZero) {
    RideDecor::Seed(5);
    const float r = static_cast<float>(RideDecor::Range(0, 2));
    RideDecor::Seed(5);
    tv::SceneObject* o = Root("Needle");
    o->transform().SetLocalEulerAngles({0, 0, 10});
    KeepNeerAngel* gauge = MakeGauge(o, 350.0f, false, false);
    gauge->UP();
    tv::Tween::Update(0.5f, 0.5f);
    // The target is 350 + r, which is 20 - r degrees below 10 by way of zero. With r = 1 the
    // needle covers 0.875 of 19 degrees and stands at -6.625; the long way round would take it up
    // instead.
    const float expected = 10.0f - 0.875f * (20.0f - r);
    EXPECT_NEAR(AngleDiff(o->transform().localEulerAngles().z, expected), 0.0f, 0.02f);
}

// ---------------------------------------------------------------- boats

std::shared_ptr<tv::Template> Boat(const std::string& name) {
    // A template held in memory with nothing but a name, enough to tell which one a clone came
    // from.
    auto t = std::make_shared<tv::Template>();
    t->name = t->path = name;
    t->json = {{"name", name}};
    return t;
}

TEST_F(RideExtras, BoatsAreMadeOnTheRiverInTheirCountAndRanges) {
    struct Case {
        int min, max;
        bool withTemplates;
    };
    // Covers an ordinary range, a range with one possible count, equal bounds, a count of zero,
    // negative counts and a river without templates. The last three of these make no boats.
    for (const Case& c : {Case{2, 6, true}, Case{40, 41, true}, Case{4, 4, true}, Case{0, 1, true}, Case{-3, 0, true},
                          Case{1, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        RideDecor::Seed(3);
        // The same seed is used twice, so this draw predicts the count the river will take. It
        // depends on the count being the river's first draw.
        const int drawn = RideDecor::Range(c.min, c.max);
        RideDecor::Seed(3);
        tv::SceneObject* river = Root("River");
        // The river is moved and turned, yet the ranges below are world coordinates that do not
        // shift with it.
        river->transform().SetPosition({7, 1, -3});
        river->transform().SetEulerAngles({0, 30, 0});
        auto* boats = river->AddComponent<RiverBoats>();
        boats->minBoats = c.min;
        boats->maxBoats = c.max;
        if (c.withTemplates) boats->boats = {Boat("BoatA"), Boat("BoatB")};
        // A step of zero time starts the component without letting the boats drift from their
        // starting places.
        tv::Runner::Step(0.0f);

        const size_t expected = c.withTemplates && drawn > 0 ? static_cast<size_t>(drawn) : 0u;
        ASSERT_EQ(boats->moveBoats.size(), expected);
        EXPECT_EQ(river->childCount(), expected);
        std::set<std::string> names;
        std::set<int> xs, zs;
        for (auto& ref : boats->moveBoats) {
            tv::SceneObject* boat = ref.get();
            ASSERT_NE(boat, nullptr);
            EXPECT_EQ(boat->parent(), river);
            names.insert(boat->name);
            const Vec3 p = boat->transform().position();
            // Places are drawn as whole numbers: x from -110 to -81, z from -100 to 99. The height
            // is fixed.
            EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);
            EXPECT_NEAR(p.z, std::round(p.z), 1e-3f);
            EXPECT_GE(p.x, -110.001f);
            EXPECT_LE(p.x, -80.999f);
            EXPECT_NEAR(p.y, -8.85f, 1e-3f);
            EXPECT_GE(p.z, -100.001f);
            EXPECT_LE(p.z, 99.001f);
            xs.insert(static_cast<int>(std::lround(p.x)));
            zs.insert(static_cast<int>(std::lround(p.z)));
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared. 1 means that the boat has the river's rotation.
            EXPECT_NEAR(std::fabs(glm::dot(boat->transform().rotation(), river->transform().rotation())), 1.0f, 1e-4f);
        }
        // Spread is judged only with forty boats, since a few could bunch up by chance. There are
        // 30 possible x values and 200 possible z values.
        if (expected >= 40) {
            EXPECT_EQ(names, (std::set<std::string>{"BoatA(Clone)", "BoatB(Clone)"}));
            EXPECT_GE(xs.size(), 15u) << "spread along";
            EXPECT_GE(zs.size(), 30u) << "spread across";
        }
        tv::SceneObject::DestroyImmediate(river);
    }
}

TEST_F(RideExtras, BoatsDriftFifteenUnitsASecondAlongTheForwardAxisInTheirOwnFrame) {
    struct Case {
        float yaw;
        Vec3 perSecond;
    };
    // A turned river turns the drift twice: its forward axis, read again in the boat's turned frame.
    for (const Case& c : {Case{0.0f, {0, 0, 15}}, Case{90.0f, {0, 0, -15}}, Case{180.0f, {0, 0, 15}}}) {
        // The two turns add up. At yaw 90 the drift points 180 degrees away from +z, which is -z;
        // at yaw 180 it has gone the full 360 and is +z again.
        SCOPED_TRACE(c.yaw);
        tv::SceneObject* river = Root("River");
        river->transform().SetEulerAngles({0, c.yaw, 0});
        auto* boats = river->AddComponent<RiverBoats>();
        // The upper bound is excluded, so 3 and 4 give exactly three boats.
        boats->minBoats = 3;
        boats->maxBoats = 4;
        boats->boats = {Boat("Boat")};
        tv::Runner::Step(0.0f);
        ASSERT_EQ(boats->moveBoats.size(), 3u);
        std::vector<Vec3> start;
        for (auto& b : boats->moveBoats) start.push_back(b->transform().position());
        Run(2.0f, 0.05f);
        for (size_t i = 0; i < start.size(); ++i) {
            const Vec3 moved = boats->moveBoats[i]->transform().position() - start[i];
            // Two seconds at 15 units a second make 30 units along z and none along x.
            EXPECT_NEAR(moved.x, c.perSecond.x * 2.0f, 0.05f);
            EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
            EXPECT_NEAR(moved.z, c.perSecond.z * 2.0f, 0.05f);
        }
        tv::SceneObject::DestroyImmediate(river);
    }
}

} // namespace
