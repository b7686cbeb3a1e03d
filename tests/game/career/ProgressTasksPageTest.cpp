// The tasks page and the finished-task pop-up, over task records set up here.
#include "../ui/UiTestSupport.h"

#include "game/career/PanelEndTask.h"
#include "game/career/PanelTasks.h"
#include "game/career/Task.h"
#include "game/career/TaskItem.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/core/TestFolder.h"

#include <memory>
#include <string>

namespace {

// Starts with no tasks and an existing but hidden tasks page. Tests add tasks through Offer or
// through the task table, and the page must keep one entry for each.
class TasksPage : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        Task::mList.clear();
        page = Interface::mPanelTasks.get();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        Task::mList.clear();
        // The static pool would otherwise keep entries of this scene for the next test.
        PoolManager::mTaskItem.clear();
        InterfaceFixture::TearDown();
    }
    // Builds a task without the task table, puts it into the global list and gives it to the page,
    // so both must be kept in step by the code under test.
    std::shared_ptr<Task> Offer(TaskState type, int count, int done, int coins) {
        auto data = std::make_shared<TaskData>();
        data->mType = type;
        data->mTranslate = TranslateState::TaskServices;
        data->mCoins = coins;
        data->mCount = count;
        auto task = std::make_shared<Task>();
        task->mData = data;
        task->mCount = count;
        task->mDone = done;
        // The percentage is a whole number: 3 of 4 gives 300 / 4 = 75. It is capped at 100, and a
        // count of zero gives 0 instead of a division by zero.
        task->mPercent = count > 0 ? std::min(100, done * 100 / count) : 0;
        task->mNew = true;
        Task::mList.push_back(task);
        page->Add(task);
        return task;
    }
    // Compares the task objects themselves, since two tasks can have the same text, count and
    // reward.
    TaskItem* ItemOf(const std::shared_ptr<Task>& task) const {
        for (const auto& ref : page->mItems)
            if (ref && ref->mTask == task) return ref.get();
        return nullptr;
    }
    static bool Shown(const tv::Component* c) { return c && c->gameObject()->activeSelf(); }

    PanelTasks* page = nullptr;
};

TEST_F(TasksPage, EntriesShowTextRewardAndTheProgressOfCyclicTasks) {
    struct Case {
        TaskState type;
        int count, done;
        bool progress;
        const char* shown;
    };
    // Only the cyclic task shows its progress. The master task has a count of 12 and still hides
    // it, so the type decides and not the count.
    const Case cases[] = {
        {TaskState::Cyclic, 4, 3, true, "3/4"},
        {TaskState::Master, 12, 0, false, ""},
        {TaskState::Career, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        auto task = Offer(c.type, c.count, c.done, 1234);
        TaskItem* item = ItemOf(task);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mInfo->text, Localization::Get(TranslateState::TaskServices, c.count));
        EXPECT_EQ(item->mCoins->text, "1.234");
        EXPECT_EQ(Shown(item->mProgress.get()), c.progress);
        EXPECT_EQ(Shown(item->mPercent.get()), c.progress);
        if (c.progress) {
            EXPECT_EQ(item->mProgress->text, c.shown);
            EXPECT_EQ(item->mPercent->text, "75%");
        }
        EXPECT_EQ(item->mBackground->color, Content::mColorNew);
    }
    EXPECT_EQ(page->mItems.size(), 3u) << "entries are made while the page is hidden";

    // Progress made while the page is hidden shows when it opens.
    Task::mList[0]->mDone = 4;
    // Set together with the counter, because writing the fields directly does not recompute the
    // percentage.
    Task::mList[0]->mPercent = 100;
    page->Show();
    Settle();
    EXPECT_EQ(ItemOf(Task::mList[0])->mProgress->text, "4/4");
    EXPECT_EQ(ItemOf(Task::mList[0])->mPercent->text, "100%");

    // Closing the page takes every new-tint away, also of a task offered while it was open.
    Offer(TaskState::Cyclic, 2, 0, 10);
    // Set by hand so that the check below proves that closing the page clears the flag as well as
    // the tints.
    Player::mNewTasks = true;
    page->Hide();
    Settle();
    for (const auto& task : Task::mList) {
        EXPECT_FALSE(task->mNew);
        EXPECT_EQ(ItemOf(task)->mBackground->color, tv::Color(1, 1, 1, 1));
    }
    EXPECT_FALSE(Player::mNewTasks);
}

TEST_F(TasksPage, CollectingPaysOnceAndReleasesTheEntry) {
    auto task = Offer(TaskState::Cyclic, 2, 2, 30);
    // A second task that is not finished: collecting the first must leave this one in the list and
    // on the page.
    auto other = Offer(TaskState::Cyclic, 5, 1, 7);
    PanelEndTask* popup = Interface::mPanelEndTask.get();
    ASSERT_NE(popup, nullptr);
    const int coins = Player::mCoins;
    popup->Set(task);
    popup->Show();
    Settle();
    EXPECT_EQ(popup->mTitle->text, Localization::Get(TranslateState::CongratulationsTask));
    EXPECT_EQ(popup->mInfo->text, Localization::Get(TranslateState::TaskServices, 2));
    EXPECT_EQ(popup->mCoins->text, "30");
    // Two clicks in a row and a third after the pop-up has closed: the reward of 30 coins must
    // still be paid only once.
    popup->onClick();
    popup->onClick();
    Settle();
    popup->onClick();
    EXPECT_EQ(Player::mCoins, coins + 30);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Collecting removes the task from the global list and its entry from the page, and the two
    // must not drift apart.
    ASSERT_EQ(Task::mList.size(), 1u);
    EXPECT_EQ(Task::mList[0], other);
    ASSERT_EQ(page->mItems.size(), 1u);
    EXPECT_EQ(page->mItems[0]->mTask, other);

    // Removing a task without an entry changes nothing; the released entry is reused.
    page->Remove(task);
    EXPECT_EQ(page->mItems.size(), 1u);
    auto next = Offer(TaskState::Career, 1, 0, 5);
    EXPECT_EQ(page->mItems.size(), 2u);
    // The new entry goes to the end of the page, after the task that was left.
    EXPECT_EQ(page->mItems[1]->mTask, next);
}

// The workshop scene loaded again (a language switch, a ride's return) reads "Tasks.dat" anew: the
// page lists the tasks read, each once, and none collected before.
TEST_F(TasksPage, TheWorkshopLoadedAgainListsTheCurrentTasksOnce) {
    TestFolder folder;
    // The table has to be filled before tasks can be looked up by their names below.
    TaskData::Init();
    auto collected = Task::Add(TaskData::Get("C1"));
    Task::Add(TaskData::Get("C4"));
    Task::Add(TaskData::Get("ML"));
    ASSERT_EQ(page->mItems.size(), 3u);
    // Advancing by the full count finishes the task in one step.
    collected->Advance(collected->mCount);
    ASSERT_TRUE(collected->Done());
    Task::Save();
    // The first load must drop the finished task, leaving two of three. The second shows that
    // loading replaces the entries, as appending would give four.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Task::Load();
        ASSERT_EQ(Task::mList.size(), 2u);
        ASSERT_EQ(page->mItems.size(), 2u);
        // Compares objects, not texts: the entries must belong to the tasks just read and follow
        // their order.
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(page->mItems[i]->mTask, Task::mList[i]);
    }
}

} // namespace
