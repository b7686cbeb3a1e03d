#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"

enum class TaskState : int { Cyclic = 0, Career = 1, Master = 2 };

// One task definition.
class TaskData {
public:
    TaskState mType = TaskState::Cyclic;
    TranslateState mTranslate = TranslateState::None;
    char16_t mGenre = u'0';
    int mLevel = 0;  // how often this cyclic definition was given
    int mCount = 0;  // the target
    int mCoins = 0;  // the reward
    std::string mCode;

    static int mLevelCareer;
    static int mLevelMaster;
    static std::vector<std::shared_ptr<TaskData>> mCyclic;
    static std::vector<std::shared_ptr<TaskData>> mMaster;
    static std::vector<std::shared_ptr<TaskData>> mCareer;
    static std::vector<std::shared_ptr<TaskData>> mList;

    // Fills the definitions once; there are none yet.
    static void Init();
    // The definition with that code in any family, or nothing.
    static std::shared_ptr<TaskData> Get(const std::string& code);

    // "TaskData.dat".
    static void Save();
    static void Load();
};
