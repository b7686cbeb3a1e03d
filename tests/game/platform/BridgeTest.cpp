/*
 * Drives the bridge between the game and the Java side without a phone. An answer posted to
 * JavaSide waits in a queue until Frame or DeliverAnswers hands it out by receiver name;
 * VessaNative then changes its static state and raises events, which the fixture records as
 * strings. Calls in the other direction are captured and counted by service and method. Most tests
 * therefore start the bridge, post, run a frame and then compare state and events.
 */
#include "HubTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

class BridgeTest : public HubFixture {
protected:
    // The handlers append to this fixture's list, so the order of the strings is the order in
    // which the events were raised.
    void SetUp() override {
        HubFixture::SetUp();
        VessaNative::SetEventActivate([this] { events.push_back("activate"); });
        VessaNative::SetEventRankConnected([this] { events.push_back("connected"); });
        // The state is read while the event runs, so the text after the colon is right only if the
        // bridge sets the state before it raises the event.
        VessaNative::SetEventRankConnectionChange(
            [this] { events.push_back(std::string("change:") + ToString(VessaNative::mRankConnection)); });
        VessaNative::SetEventAchievementsLoaded([this] { events.push_back("loaded"); });
    }
    // Makes the bridge object and runs its start step.
    void Start() {
        // Init makes the object, and its start step in the next frame raises events of its own.
        // They are cleared so that a test sees just what it causes itself.
        VessaNative::Init();
        Frame();
        events.clear();
    }
    static void Answer(const std::string& method, const std::string& text) {
        tv::JavaSide::Post({"VessaNative", method, text});
    }
    static int BridgeObjects() {
        int n = 0;
        // Adds 1 for each live root with the bridge's name. Destroyed ones that are still listed
        // do not count.
        for (auto* r : tv::SceneManager::AllRoots()) n += r->name == "VessaNative" && !r->IsDestroyed();
        return n;
    }

    std::vector<std::string> events;
};

TEST_F(BridgeTest, RankAnswersSetTheStateAndRaiseTheirEventsInOrder) {
    using S = RankConnectionState;
    // Connecting raises the change first and then the connected event. Unavailable also ends as
    // Disconnected, and an unknown text leaves the state and the events alone.
    struct Case {
        S from;
        const char* text;
        S to;
        std::vector<std::string> events;
    } cases[] = {
        {S::Disconnected, "Connected", S::Connected, {"change:Connected", "connected"}},
        {S::Connected, "Disconnected", S::Disconnected, {"change:Disconnected"}},
        {S::Connected, "Unavailable", S::Disconnected, {"change:Disconnected"}},
        {S::Connected, "AchievementsLoaded", S::Connected, {"loaded"}},
        {S::Connected, "Something", S::Connected, {}},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // RankConnect sets the state directly, while the other start is reached by an answer. The
        // events of this step are cleared before the answer under test is posted.
        if (c.from == S::Connected) VessaNative::RankConnect();
        else Answer("onRank", "Disconnected");
        Frame();
        events.clear();
        Answer("onRank", c.text);
        Frame();
        EXPECT_EQ(VessaNative::mRankConnection, c.to);
        EXPECT_EQ(events, c.events);
    }
    // A missing text changes nothing.
    tv::JavaSide::Post({"VessaNative", "onRank", "", false});
    // The answer just posted is still in the queue, so this clears older events and not its
    // effect.
    events.clear();
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(BridgeTest, ConnectingQuietlyAndDisconnecting) {
    Start();
    VessaNative::RankConnect();
    EXPECT_TRUE(VessaNative::IsRankConnected());
    // RankConnect takes effect at once and raises nothing, unlike a Connected answer from the Java
    // side.
    EXPECT_TRUE(events.empty());
    VessaNative::RankDisconnect();
    EXPECT_FALSE(VessaNative::IsRankConnected());
    // Disconnecting does raise the change, in the call itself and without a frame.
    EXPECT_EQ(events, std::vector<std::string>{"change:Disconnected"});
    EXPECT_EQ(CountCalls("GamesService", "SignOut"), 1);
    // Nothing is reported to the service while disconnected.
    VessaNative::SubmitScore(10);
    VessaNative::SetAchievement("a", 50);
    EXPECT_EQ(CountCalls("GamesService", "ReportScore"), 0);
    EXPECT_EQ(CountCalls("GamesService", "ReportAchievement"), 0);
}

TEST_F(BridgeTest, OneLoadedInterstitialIsShownOnce) {
    Start();
    VessaNative::AdInterstitialShow();
    // Without a loaded ad the call stops in the bridge and does not reach Java.
    EXPECT_EQ(CountCalls("Java", "AdInterstitialShow"), 0);
    Answer("onAd", "InterstitialLoaded");
    Frame();
    VessaNative::AdInterstitialShow();
    VessaNative::AdInterstitialShow();
    // The first show clears mAdLoaded, so the second finds nothing to show until another ad is
    // loaded.
    EXPECT_EQ(CountCalls("Java", "AdInterstitialShow"), 1);
    EXPECT_FALSE(VessaNative::mAdLoaded);
}

TEST_F(BridgeTest, PathsAreKeptAndOtherAnswersIgnored) {
    Start();
    Answer("onInternalPath", "/data/in");
    Answer("onExternalPath", "/sd/out");
    Answer("onMessage", "hello");
    Answer("onAd", "Other");
    Frame();
    // The text of a path answer is stored as it came.
    EXPECT_EQ(VessaNative::mInternalPath, "/data/in");
    EXPECT_EQ(VessaNative::mExternalmPath, "/sd/out");
    EXPECT_FALSE(VessaNative::mAdLoaded);
    EXPECT_TRUE(events.empty());
}

TEST_F(BridgeTest, OneObjectAndOneActivationPerRun) {
    VessaNative::Init();
    Frame();
    // A fresh start raises the disconnected change twice and the activation last.
    EXPECT_EQ(events, (std::vector<std::string>{"change:Disconnected", "change:Disconnected", "activate"}));
    // A ride and back: the workshop scene starts again.
    tv::SceneManager::NewEmptyScene("Ride");
    tv::SceneManager::NewEmptyScene("Main");
    events.clear();
    VessaNative::Init();
    Frame();
    // The scene change took the first object away, so Init has to make a new one, and exactly one.
    EXPECT_EQ(BridgeObjects(), 1);
    // Activation belongs to the run and not to the scene. Change events may come again, so the
    // test counts this one event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "activate"), 0);
}

// Answers keep coming while the workshop scene is gone; the state follows them and only them.
TEST_F(BridgeTest, AnswersDuringARideKeepTheStateForTheWorkshop) {
    Start();
    tv::SceneManager::NewEmptyScene("Ride");
    // No bridge object exists in this scene, yet the answer must still change the static state.
    Answer("onRank", "Connected");
    Frame();
    EXPECT_TRUE(VessaNative::IsRankConnected());
    tv::SceneManager::NewEmptyScene("Main");
    events.clear();
    VessaNative::Init();
    Frame();
    EXPECT_TRUE(VessaNative::IsRankConnected());
    // The new object reports the state that was kept, so the workshop learns of a connection made
    // during the ride.
    EXPECT_EQ(events, std::vector<std::string>{"change:Connected"});
}

TEST_F(BridgeTest, AnswersToAnObjectThatIsGoneAreDroppedWithALogLine) {
    Start();
    tv::JavaSide::Post({"Elsewhere", "onRank", "Connected"});
    Frame();
    EXPECT_FALSE(VessaNative::IsRankConnected());
    EXPECT_TRUE(events.empty());
    EXPECT_GE(tv::Log::CountCaptured("dropped"), 1);
    // With no bridge object at all, the answer waits for nobody.
    VessaNative::Reset();
    tv::JavaSide::Post({"VessaNative", "onRank", "Connected"});
    // Reset took the bridge away, so the queue is emptied by hand. The answer has to be dropped
    // and logged, not applied later.
    VessaNative::DeliverAnswers();
    EXPECT_FALSE(VessaNative::IsRankConnected());
    EXPECT_GE(tv::Log::CountCaptured("dropped"), 2);
}

// The phone build's ads and games service listen to their own names: the bridge hands them their
// answers with its own, every frame and in any scene.
TEST_F(BridgeTest, AnswersToAServiceGoToItsReceiver) {
    Start();
    std::vector<std::string> got;
    // The listener writes into a local vector, so it must be removed before the test returns.
    const int id = tv::JavaSide::Listen("GamesService", [&](const tv::JavaAnswer& a) { got.push_back(a.method + " " + a.text); });
    tv::JavaSide::Post({"GamesService", "onSignIn", "1"});
    Answer("onRank", "Connected");
    tv::SceneManager::NewEmptyScene("Ride");
    tv::JavaSide::Post({"GamesService", "onSignIn", "0"});
    // Two answers for the service and one for the bridge wait across the scene change, and this
    // single frame delivers them all; the service's two keep their order.
    Frame();
    tv::JavaSide::StopListening(id);
    EXPECT_EQ(got, (std::vector<std::string>{"onSignIn 1", "onSignIn 0"}));
    EXPECT_TRUE(VessaNative::IsRankConnected());
    EXPECT_EQ(tv::Log::CountCaptured("dropped"), 0);
}

TEST_F(BridgeTest, CallsWithoutAJavaSideEndInAWarning) {
    VessaNative::mAdInterstitial = "unit/0123456789";
    VessaNative::AdInterstitialInit();
    // This is an ASSERT because the next line reads the last captured call, which needs a list
    // that is not empty.
    ASSERT_EQ(CountCalls("Java", "AdInterstitialInit"), 1);
    EXPECT_EQ(tv::PlatformServices::Calls().back().args, std::vector<std::string>{"unit/0123456789"});
    EXPECT_GE(tv::Log::CountCaptured("no Java side"), 1);
}

} // namespace
