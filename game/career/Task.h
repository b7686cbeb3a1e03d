#pragma once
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
    int mCount = 0;   // the target
    int mDone = 0;
    int mPercent = 0; // 0..100
    bool mShowing = false; // its finished-task pop-up is pending
    bool mNew = false;     // new to the player

    // Pays the reward and removes the task (its page entry too).
    void Done();

    static std::vector<std::shared_ptr<Task>> mList;
    static float mTimeNew; // seconds until the next offer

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

    // Every frame: the offer timer.
    static void UpdateTime();

    // "Tasks.dat".
    static void Save();
    static void Load();
};
