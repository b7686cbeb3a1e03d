// The task definitions and their fair choice, the live tasks with their progress hooks, the offer
// timer, the reward, and the two task files.
#include "game/core/TestFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Building.h"
#include "game/career/BuildingData.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/frame/PlayerFeed.h"
#include "game/jobs/Order.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolData.h"
#include "game/ui/PanelTest.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Unit.h"

namespace {

// The tasks live in static lists and counters, so the fixture puts these into a known state before
// a test and clears them afterwards. A test usually places tasks with Make, sends events through
// Player or straight to Task, and reads back mDone, mShowing or the lists. After SetUp the first
// licence and the first building are bought, no tool is, no task is live and the choice counts are
// zero.
class TaskTest : public ::testing::Test {
protected:
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // loads in SetUp as well as the files a test writes.
    TestFolder mFolder;
    // Task codes in the order the callbacks fired. Make fires them too, so a test that wants the
    // codes of a later load clears the list first.
    std::vector<std::string> mAdded, mRemoved;

    // Order matters here: task definitions point at Career's own licences, buildings and tools, so
    // Career::Init comes before TaskData::Init.
    void SetUp() override {
        Player::ResetToDefaults();
        LicenceData::Init();
        ToolData::Init();
        BuildingData::Init();
        AchievementData::Init();
        Achievement::Load();
        // Zeroed so that the reward test can expect a count of exactly 1 after one collected task.
        for (auto& a : Achievement::mList) a->mCount = 0;
        Career::Init();
        // Ownership is assigned for the whole list, not just switched on, so nothing is left over
        // from loading. An entry without data counts as not bought. D1 wants Licence2, which stays
        // unbought, so D1 starts incomplete.
        for (const auto& l : Career::mLicences) l->mBought = l->mData && l->mData->mType == LicenceState::Licence1;
        for (const auto& b : Career::mBuildings) b->mBought = b->mData && b->mData->mType == BuildingType::Building1;
        for (const auto& t : Career::mTools) t->mBought = false;
        TaskData::Init();
        // mLevel counts how often a definition was given. The choice prefers the lowest count, so
        // leftovers from loading would steer it.
        for (const auto* list : {&TaskData::mCyclic, &TaskData::mMaster, &TaskData::mCareer})
            for (const auto& d : *list) d->mLevel = 0;
        TaskData::mLevelCareer = TaskData::mLevelMaster = 0;
        Task::mList.clear();
        Task::mCollected.clear();
        Task::mTimeNew = 2.0f;
        // Both callbacks capture this fixture, while the statics that hold them outlive it.
        // TearDown has to reset them.
        Task::onAdded = [this](const std::shared_ptr<Task>& t) { mAdded.push_back(t->mData->mCode); };
        Task::onRemoved = [this](const std::shared_ptr<Task>& t) { mRemoved.push_back(t->mData->mCode); };
        // Connects the Player setters to the task hooks; without it a call such as
        // Player::SetVulcanized would not reach the live tasks. TearDown takes it out again
        // through Player::feed.
        InstallPlayerFeed();
    }
    // The callbacks go first, since they write to vectors of a fixture that is about to be
    // destroyed.
    void TearDown() override {
        Task::onAdded = nullptr;
        Task::onRemoved = nullptr;
        Task::mList.clear();
        Task::mCollected.clear();
        Player::feed = nullptr;
        Player::ResetToDefaults();
    }

    // Puts a task on the live list by code, past the fair choice and the offer timer, and without
    // raising the definition's mLevel. The code must exist, because Get returns null for an
    // unknown one.
    static std::shared_ptr<Task> Make(const std::string& code) { return Task::Add(TaskData::Get(code)); }

    // Writes raw record text through the same Data layer the game saves with, so that a load meets
    // exactly these values. It returns void because ASSERT_TRUE needs that; a failed save leaves
    // this helper but not the calling test.
    static void WriteRecords(const std::string& file, const std::string& text) {
        Data::Prepare();
        Data::mData = text;
        ASSERT_TRUE(Data::Save(file));
    }

    // Snapshot of mDone by code. Two live tasks of one code would share an entry, so the event
    // test adds each code once.
    static std::map<std::string, int64_t> Progress() {
        std::map<std::string, int64_t> m;
        for (const auto& t : Task::mList) m[t->mData->mCode] = t->mDone;
        return m;
    }
};

// A part of a group, enough for the hooks.
struct Part {
    UnitData data{"part", "", "", "", 0, 0, "X1", TranslateState::None, ""};
    Unit part;
    // Points into this same object, so a Part must stay where it was built; a copy would still
    // point at the first one's unit.
    Unit* unit = &part;
    // The group goes into data.mType, which the hooks reach through part.mData to tell an engine
    // part from a wheel part.
    explicit Part(UnitState group) {
        data.mType = group;
        part.mData = &data;
    }
};

TEST_F(TaskTest, DefinitionTablesAndTheirTargets) {
    ASSERT_EQ(TaskData::mCyclic.size(), 15u);
    ASSERT_EQ(TaskData::mMaster.size(), 1u);
    ASSERT_EQ(TaskData::mCareer.size(), 11u);
    const auto c13 = TaskData::Get("C13");
    ASSERT_TRUE(c13);
    EXPECT_EQ(c13->mTypeCyclic, TaskCyclicState::PlayerPoints);
    // The text key has its own numbering: code C13 goes with TaskCyclic14.
    EXPECT_EQ(c13->mTranslate, TranslateState::TaskCyclic14);
    EXPECT_EQ(c13->mGenre, u'P');
    EXPECT_EQ(c13->mCount, 50);
    EXPECT_EQ(c13->mTypeCareer, TaskCareerState::None);
    EXPECT_EQ(TaskData::GetMaster()->mCode, "ML");
    // These compare pointers, so the target has to be Career's own object. An equal copy would not
    // show a later purchase.
    EXPECT_EQ(TaskData::Get("D8")->mBuilding, Career::GetBuilding(BuildingType::Building2));
    EXPECT_EQ(TaskData::Get("D10")->mTool, Career::GetTool(ToolType::Toolbox, 2));
    EXPECT_EQ(TaskData::Get("D2")->mLicence, Career::GetLicence(LicenceState::Licence3));
    // The codes have gaps: C1 to C11, C13, C14, C16 and C18 make the fifteen, and a code in a gap
    // gives null.
    EXPECT_FALSE(TaskData::Get("C12"));
    for (const auto& d : TaskData::mCyclic) EXPECT_EQ(d->mCoins, 5) << d->mCode;
}

TEST_F(TaskTest, TheFairChoiceSkipsCurrentGenresAndPrefersTheLeastGiven) {
    // A current replacing task keeps every replacing definition out.
    Make("C3");
    // The definitions that SetReplaced advances. They share one genre, so a live C3 blocks all
    // five.
    const std::set<std::string> replacing = {"C3", "C5", "C6", "C7", "C16"};
    std::set<std::string> seen;
    // Fifteen definitions less the five blocked leave ten. GetCyclic raises the mLevel of what it
    // returns and picks among the lowest counts, so 60 draws give each of the ten exactly 6.
    for (int i = 0; i < 60; ++i) {
        const auto d = TaskData::GetCyclic();
        ASSERT_TRUE(d);
        EXPECT_FALSE(replacing.count(d->mCode)) << d->mCode;
        seen.insert(d->mCode);
    }
    EXPECT_EQ(seen.size(), 10u) << "every free definition is given in turn";
    for (const auto& d : TaskData::mCyclic)
        EXPECT_EQ(d->mLevel, replacing.count(d->mCode) ? 0 : 6) << d->mCode;

    // With no live task no genre is blocked, so the counts alone decide.
    Task::mList.clear();
    for (const auto& d : TaskData::mCyclic) d->mLevel = d->mCode == "C1" ? 2 : 3;
    for (int i = 0; i < 5; ++i) {
        // The draw raises C1 to 3, level with the others, and the next pick could then be a
        // different one. Setting it back to 2 keeps C1 the single lowest.
        TaskData::Get("C1")->mLevel = 2;
        EXPECT_EQ(TaskData::GetCyclic()->mCode, "C1");
    }
}

TEST_F(TaskTest, TheCareerChainPassesOverADefinitionWithoutATarget) {
    // D6 is the definition the chain must pass over: a licence task whose licence is null.
    ASSERT_FALSE(TaskData::Get("D6")->mLicence);
    std::vector<std::string> given;
    while (const auto d = TaskData::GetCarier()) given.push_back(d->mCode);
    EXPECT_EQ(given, (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5", "D8", "D9", "D10", "D11", "D12"}));
    // The counter is a position in the eleven definitions, not a count of tasks given: ten came
    // out, and passing over D6 took a step as well. At the end GetCarier returns null and the
    // position stays at 11.
    EXPECT_EQ(TaskData::mLevelCareer, 11);
    EXPECT_FALSE(TaskData::GetCarier());
    EXPECT_EQ(TaskData::mLevelCareer, 11);

    // Once D5 is collected the next career task is the building's.
    TaskData::mLevelCareer = 4;
    // Position 4 is D5, counting D1 as 0. Taking it moves the position on to D6.
    const auto d5 = Task::Add(TaskData::GetCarier());
    Task::SetLicence(TaskData::Get("D5")->mLicence);
    ASSERT_TRUE(d5->IsComplete());
    // Collecting removes D5 from the list, which frees the single career place for the next offer.
    ASSERT_TRUE(d5->Done());
    Task::mTimeNew = 0.0f;
    // Four offers refill the list, with the career family last, so the new career task is at the
    // back. D6 at position 5 is passed over and D8 is given.
    for (int i = 0; i < 4; ++i) Task::Add();
    EXPECT_EQ(Task::GetCount(TaskState::Career), 1);
    EXPECT_TRUE(TaskData::ExistGenre(u'J'));
    EXPECT_EQ(Task::mList.back()->mData->mCode, "D8");
}

TEST_F(TaskTest, EachEventAdvancesTheMatchingKindsOnly) {
    // All fifteen cyclic tasks are live together, with the master and one career task, so an event
    // that moves a wrong kind shows up.
    for (const char* code : {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C13", "C14",
                             "C16", "C18"})
        Make(code);
    // Must come before Make("ML"): the master task takes the player's level plus one as its target
    // when it is made, here 4.
    Player::mLevel = 3;
    Make("ML");
    Make("D1");
    auto order = std::make_shared<Order>();
    order->mCash = 700;
    order->mPlayerPoints = 25;

    // Codes missing from moved are expected to stay still, so an empty map means the event moves
    // nothing.
    struct Case {
        const char* what;
        std::function<void()> event;
        std::map<std::string, int64_t> moved;
    };
    Part engine(UnitState::Engine), wheel(UnitState::Wheel), dash(UnitState::Dashboard), light(UnitState::Light),
        window(UnitState::Window), chassis(UnitState::Chassis);
    // The cases run in this order on the same live tasks, and the lambdas share one order and
    // change its mTime. The job carries 25 points, yet C13 stays still until SetPoints, which is
    // how points count once. ML takes the level itself as progress: level 3 leaves it at 0, level
    // 4 moves it by 4.
    const std::vector<Case> cases = {
        {"job with bonus time", [&] { order->mTime = 3.0f; Player::SetOrder(order); },
         {{"C1", 1}, {"C2", 1}, {"C11", 700}}},
        {"job without bonus time", [&] { order->mTime = 0.0f; Player::SetOrder(order); },
         {{"C1", 1}, {"C11", 700}}},
        {"points of a settled job, counted once", [&] { Player::SetPoints(25); }, {{"C13", 25}}},
        {"replaced wheel part", [&] { Player::SetReplaced(wheel.unit); }, {{"C3", 1}, {"C7", 1}}},
        {"replaced engine part", [&] { Player::SetReplaced(engine.unit); }, {{"C3", 1}, {"C5", 1}}},
        {"replaced chassis part", [&] { Player::SetReplaced(chassis.unit); }, {{"C3", 1}, {"C6", 1}}},
        {"replaced light part", [&] { Player::SetReplaced(light.unit); }, {{"C3", 1}, {"C16", 1}}},
        {"replaced window part", [&] { Player::SetReplaced(window.unit); }, {{"C3", 1}}},
        {"repaired dashboard part", [&] { Player::SetRepaired(dash.unit); }, {{"C4", 1}}},
        {"repaired wheel part", [&] { Player::SetRepaired(wheel.unit); }, {{"C4", 1}, {"C10", 1}}},
        {"repaired engine part", [&] { Player::SetRepaired(engine.unit); }, {{"C4", 1}, {"C8", 1}}},
        {"repaired chassis part", [&] { Player::SetRepaired(chassis.unit); }, {{"C4", 1}, {"C9", 1}}},
        {"repaired light part", [&] { Player::SetRepaired(light.unit); }, {{"C4", 1}, {"C18", 1}}},
        {"tyre game", [] { Player::SetVulcanized(); }, {{"C14", 1}}},
        {"other licence", [] { Player::SetLicenceBought(Career::GetLicence(LicenceState::Licence3)); }, {}},
        {"its licence", [] { Player::SetLicenceBought(Career::GetLicence(LicenceState::Licence2)); }, {{"D1", 1}}},
        {"level below the target", [] { Task::SetLevel(3); }, {}},
        {"the target level", [] { Task::SetLevel(4); }, {{"ML", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto before = Progress();
        c.event();
        auto after = Progress();
        // Walks the live tasks, not the expected map, so unexpected movement fails too. The
        // snapshots are not const because before[code] needs the map's inserting operator.
        for (auto& [code, done] : after) {
            const auto it = c.moved.find(code);
            EXPECT_EQ(done - before[code], it == c.moved.end() ? 0 : it->second) << code;
        }
    }
    // Complete tasks stay on the list until they are collected, so both can still be found here.
    for (const char* code : {"D1", "ML"}) {
        SCOPED_TRACE(code);
        const auto t = TaskData::Get(code);
        for (const auto& task : Task::mList) {
            if (task->mData == t) {
                EXPECT_TRUE(task->IsComplete());
            }
        }
    }
}

TEST_F(TaskTest, TheRewardIsPaidOnceAndTheTaskLeaves) {
    auto task = Make("C14");
    const int coins = Player::mCoins;
    EXPECT_FALSE(task->Done()) << "not complete yet";
    // Ten tyre games complete C14. The last one raises the pop-up flag on the task and the
    // matching flag on the player.
    for (int i = 0; i < 10; ++i) Task::SetVulcanized();
    ASSERT_TRUE(task->mShowing);
    ASSERT_TRUE(Player::mInfoTask);
    // The local pointer keeps the task alive after it leaves the list, so a second call can be
    // made. It returns false, and the coins rise by 5 once, not by 10.
    EXPECT_TRUE(task->Done());
    EXPECT_FALSE(task->Done());
    EXPECT_EQ(Player::mCoins, coins + 5);
    // Where the tables hold no such achievement, the fallback compares 1 with 1.
    EXPECT_EQ(Achievement::mTasks ? Achievement::mTasks->mCount : 1, 1);
    EXPECT_TRUE(Task::mList.empty());
    EXPECT_EQ(mRemoved, std::vector<std::string>{"C14"});
    ASSERT_EQ(Task::mCollected.size(), 1u);
    EXPECT_TRUE(Task::mCollected[0]->mTaken);
}

TEST_F(TaskTest, CountsDoNotOverflowAndAZeroTargetIsZeroPercent) {
    auto cash = Make("C11");
    // Ten below the limit, so adding INT_MAX would wrap around. The sum has to stop at INT64_MAX
    // instead.
    cash->mDone = INT64_MAX - 10;
    auto order = std::make_shared<Order>();
    order->mCash = INT_MAX;
    Task::SetOrder(order);
    EXPECT_EQ(cash->mDone, INT64_MAX);
    EXPECT_EQ(cash->mPercent, 100);

    struct Case {
        int64_t done, target;
        int percent;
    };
    // Percentages round down: 3 of 4 is 75, and just under half is 49. That case also fails if
    // done is multiplied by 100 before dividing, since the product does not fit. A zero target
    // gives 0 without a division, and progress past the target stays at 100.
    for (const Case& c : {Case{5, 0, 0}, Case{3, 4, 75}, Case{INT64_MAX / 2, INT64_MAX, 49},
                          Case{INT64_MAX, 5, 100}, Case{0, 1, 0}}) {
        Task t(TaskData::Get("C1"));
        t.mCount = c.target;
        t.mDone = c.done;
        t.Calculate();
        EXPECT_EQ(t.mPercent, c.percent) << c.done << "/" << c.target;
    }
}

TEST_F(TaskTest, OfferingFillsTheFamiliesInOrderUpToTen) {
    Player::mLevel = 6;
    for (int i = 0; i < 4; ++i) {
        // A step of 0.2 runs past the remaining 0.1, so each round makes one offer and restarts
        // the timer with a wait from 180 up to, but not including, 360.
        Task::mTimeNew = 0.1f;
        Task::UpdateTime(0.2f);
        EXPECT_GE(Task::mTimeNew, 180.0f);
        EXPECT_LT(Task::mTimeNew, 360.0f);
    }
    ASSERT_EQ(Task::mList.size(), 4u);
    EXPECT_EQ(Task::mList[0]->mData->mType, TaskState::Cyclic);
    EXPECT_NE(Task::mList[0]->mData->mGenre, Task::mList[1]->mData->mGenre);
    EXPECT_EQ(Task::mList[2]->mData->mCode, "ML");
    // Level 6 plus one.
    EXPECT_EQ(Task::mList[2]->mCount, 7);
    EXPECT_EQ(Task::mList[3]->mData->mCode, "D1");
    EXPECT_TRUE(Player::mNewTasks);
    // Two cyclic tasks, one master and one career task fill their families, so a further offer
    // adds nothing.
    Task::Add();
    EXPECT_EQ(Task::mList.size(), 4u) << "steady play holds four";

    while (Task::mList.size() < 10) Task::Add(std::make_shared<Task>(TaskData::Get("C1")));
    Task::mList.erase(Task::mList.begin()); // no cyclic limit would stop the next one...
    // This overload takes a finished task and does not look at family limits, which is how the
    // list gets to ten.
    Task::Add(std::make_shared<Task>(TaskData::Get("C1")));
    Task::mTimeNew = 0.0f;
    Task::Add();
    EXPECT_EQ(Task::mList.size(), 10u);
    // A full list gets no new task, but the timer still starts again.
    EXPECT_GE(Task::mTimeNew, 180.0f);
}

TEST_F(TaskTest, ACareerTaskForSomethingOwnedIsCompleteAtOnce) {
    // Bought before the task exists, so no purchase event follows. Adding the task has to notice
    // the ownership itself.
    Career::GetTool(ToolType::Toolbox, 1)->mBought = true;
    // Position 7 is D9, as D6 takes position 5 and there is no D7.
    TaskData::mLevelCareer = 7;
    auto t = Task::Add(TaskData::GetCarier());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->mData->mCode, "D9");
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->mShowing);
}

TEST_F(TaskTest, TheTasksFileKeepsEveryTaskAndTheMasterTarget) {
    Player::mLevel = 4;
    auto ml = Make("ML");
    auto c4 = Make("C4");
    c4->mDone = 3;
    c4->mNew = false;
    auto d1 = Make("D1");
    // Completes D1, so its pop-up is waiting when the file is written.
    Task::SetLicence(d1->mData->mLicence);
    Task::mTimeNew = 123.5f;
    Task::Save();

    Player::mLevel = 9; // the target stays the one the task was given
    // Cleared along with the lists, so what is checked below can come from Load alone.
    Player::mInfoTask = false;
    Task::mList.clear();
    mAdded.clear();
    Task::Load();
    EXPECT_TRUE(Player::mInfoTask) << "the waiting pop-up of D1 waits again";
    ASSERT_EQ(Task::mList.size(), 3u);
    EXPECT_EQ(mAdded, (std::vector<std::string>{"ML", "C4", "D1"}));
    // Level 4 plus one, from the file. Computed again at level 9 it would be 10.
    EXPECT_EQ(Task::mList[0]->mCount, 5);
    EXPECT_EQ(Task::mList[1]->mDone, 3);
    EXPECT_FALSE(Task::mList[1]->mNew);
    EXPECT_TRUE(Task::mList[2]->mShowing);
    EXPECT_FLOAT_EQ(Task::mTimeNew, 123.5f);
    EXPECT_FALSE(Data::IsDamaged("Tasks.dat"));

    // A file from before the target was kept: the master task aims at the next level.
    WriteRecords("Tasks.dat", "|Tasks^ML:2:1:0^C4:1:0:0|Data^Time:50|X");
    // A record reads code, progress, new flag, pop-up flag and then the target. Without the last
    // value ML takes level 9 plus one, and the file does not count as damaged for that. Load
    // replaces the list, so three tasks become two.
    Task::Load();
    ASSERT_EQ(Task::mList.size(), 2u);
    EXPECT_EQ(Task::mList[0]->mCount, 10);
    EXPECT_EQ(Task::mList[0]->mDone, 2);
    EXPECT_FALSE(Data::IsDamaged("Tasks.dat"));
}

TEST_F(TaskTest, ADamagedValueInTheTasksFileReadsAsZeroAndTheTaskIsKept) {
    Player::mTutorial = false;
    // Gives 5 as the master target wherever the file has no usable one.
    Player::mLevel = 4;
    struct Kept {
        std::string code;
        int64_t done, target;
        bool isNew, showing;
    };
    // damaged defaults to true, since most of the cases hold a bad value; the two that don't
    // switch it off.
    struct Case {
        const char* what;
        std::string text;
        std::vector<Kept> kept;
        bool damaged = true;
    };
    // A bad value becomes zero and its task stays; a record with an unknown code is dropped. The
    // C4 record behind the bad one shows that reading goes on. A career task without a target is
    // dropped too, but is not damage. INT64_MAX is a valid progress: C11 is past its 5000, so its
    // pop-up waits although the file says 0.
    const std::vector<Case> cases = {
        {"bad progress", "|Tasks^C1:x:1:0^C4:2:0:0|X", {{"C1", 0, 4, true, false}, {"C4", 2, 10, false, false}}},
        {"negative progress", "|Tasks^C1:-3:0:1^C4:2:0:0|X", {{"C1", 0, 4, false, true}, {"C4", 2, 10, false, false}}},
        {"bad flag", "|Tasks^C1:1:7:1^C4:2:0:0|X", {{"C1", 1, 4, false, true}, {"C4", 2, 10, false, false}}},
        // A bad target is the next level's, as for a file that holds none.
        {"bad master target", "|Tasks^ML:1:0:0:0^C4:2:0:0|X", {{"ML", 1, 5, false, false}, {"C4", 2, 10, false, false}}},
        {"unknown code", "|Tasks^Q9:1:0:0^C4:2:0:0|X", {{"C4", 2, 10, false, false}}},
        {"missing values", "|Tasks^C1^C4:2:0:0|X", {{"C1", 0, 4, false, false}, {"C4", 2, 10, false, false}}},
        {"target-less career task", "|Tasks^D6:0:0:0^C4:2:0:0|X", {{"C4", 2, 10, false, false}}, false},
        {"huge progress", "|Tasks^C11:9223372036854775807:0:0|X", {{"C11", INT64_MAX, 5000, false, true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecords("Tasks.dat", c.text);
        Task::Load();
        EXPECT_EQ(Data::IsDamaged("Tasks.dat"), c.damaged);
        // An assertion, because the loop below indexes both lists by the same number.
        ASSERT_EQ(Task::mList.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const Task& t = *Task::mList[i];
            const Kept& k = c.kept[i];
            EXPECT_EQ(t.mData->mCode, k.code);
            EXPECT_EQ(t.mDone, k.done);
            EXPECT_EQ(t.mCount, k.target);
            EXPECT_EQ(t.mNew, k.isNew);
            // A complete task's pop-up waits whatever the file says.
            EXPECT_EQ(t.mShowing, k.showing);
        }
    }
    // The list still holds the last case, C11 with huge progress, whose percentage stops at 100.
    EXPECT_EQ(Task::mList[0]->mPercent, 100);
}

TEST_F(TaskTest, AnEmptyListAfterTheTutorialGetsFourOffers) {
    // With the tutorial done and no task to load, Load makes the offers itself and does not wait
    // for the timer: two cyclic, one master, one career.
    Player::mTutorial = true;
    Task::Load();
    EXPECT_EQ(Task::mList.size(), 4u);
    EXPECT_EQ(Task::GetCount(TaskState::Cyclic), 2);
}

TEST_F(TaskTest, TheCountersFileKeepsTheChoiceCounts) {
    TaskData::Get("C5")->mLevel = 4;
    TaskData::mLevelCareer = 6;
    TaskData::Save();
    // Reset in memory, so the values checked next must come from the file.
    TaskData::Get("C5")->mLevel = 0;
    TaskData::mLevelCareer = 0;
    TaskData::Load();
    EXPECT_EQ(TaskData::Get("C5")->mLevel, 4);
    EXPECT_EQ(TaskData::mLevelCareer, 6);

    WriteRecords("TaskData.dat", "|Cyclic^C1:x^C2:3^D3:2^Z1:5|Levels^Career:-2^Master:1|X");
    // The unreadable count of C1 and the negative career position both become 0, and the unknown
    // Z1 is passed over. D3 is a career definition inside the cyclic record and still gets its 2,
    // so the lookup goes by code and not by section.
    TaskData::Load();
    EXPECT_EQ(TaskData::Get("C1")->mLevel, 0);
    EXPECT_EQ(TaskData::Get("C2")->mLevel, 3);
    EXPECT_EQ(TaskData::Get("D3")->mLevel, 2);
    EXPECT_EQ(TaskData::mLevelCareer, 0);
    EXPECT_EQ(TaskData::mLevelMaster, 1);
}

} // namespace

// The developer panel's rich player owns every licence as a bought one would: its career task is
// done at once, not only after the next start has read the licences again.
TEST_F(TaskTest, TheDeveloperPanelsLicencesCountForTheirCareerTasks) {
    const auto d1 = Make("D1");
    // D1 waits for Licence2, which SetUp left unbought.
    ASSERT_FALSE(d1->IsComplete());
    PanelTest::SetPlayer();
    EXPECT_TRUE(d1->IsComplete());
    PanelTest::SetPlayer();
    EXPECT_EQ(d1->mDone, 1) << "a licence already owned counts once";
}
