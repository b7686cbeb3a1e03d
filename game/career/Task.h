#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/career/TaskData.h"

class Building;
class Licence;
class Order;
class Tool;
class Unit;

// One current task.
class Task {
public:
    std::shared_ptr<TaskData> mData;
    int64_t mCount = 1; // the target
    int64_t mDone = 0;  // progress toward the target
    int mPercent = 0;   // 0..100
    bool mNew = false;     // new to the player
    bool mShowing = false; // its finished-task pop-up is pending
    bool mTaken = false;   // its reward has been collected

    Task() = default;
    // A new task of a definition; a master task targets the next player level.
    explicit Task(std::shared_ptr<TaskData> data);

    bool IsComplete() const { return mPercent >= 100; }
    void Calculate();
    // Pays the reward of a complete task and removes it; only the first call acts.
    bool Done();
    void Set(int64_t done, bool showing, bool isNew);
    // "done/target", or "" for a master task.
    std::string GetStatistics() const;
    // Adds to the progress without overflowing.
    void Advance(int64_t count);

    static std::vector<std::shared_ptr<Task>> mList;
    static float mTimeNew; // seconds until the next offer
    // Tasks collected since start, newest last (for the dump).
    static std::vector<std::shared_ptr<Task>> mCollected;

    // The tasks page's entries; unset hooks do nothing.
    static std::function<void(const std::shared_ptr<Task>&)> onAdded;   // PanelTasks.Add
    static std::function<void(const std::shared_ptr<Task>&)> onRemoved; // PanelTasks.Remove

    // Every frame: the offer timer.
    static void UpdateTime();
    static void UpdateTime(float deltaTime);
    // Offers the next task.
    static void Add();
    static std::shared_ptr<Task> Add(const std::shared_ptr<TaskData>& data);
    static void Add(const std::shared_ptr<Task>& task);
    static int GetCount(TaskState type);
    static void SetNextTimeNew();
    static void CheckTaskCareer(const std::shared_ptr<Task>& task);

    // Progress hooks, called by Player after each event.
    static void SetOrder(const std::shared_ptr<Order>& order);
    static void SetRepaired(Unit* unit);
    static void SetReplaced(Unit* unit);
    static void SetVulcanized();
    static void SetPlayerPoints(int count);
    static void SetLevel(int level);
    static void SetLicence(const std::shared_ptr<Licence>& licence);
    static void SetTool(const std::shared_ptr<Tool>& tool);
    static void SetBuilding(const std::shared_ptr<Building>& building);

    // "Tasks.dat".
    static void Save();
    static void Load();
    static void RegisterDump();
};
