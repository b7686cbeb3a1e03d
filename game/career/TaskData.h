#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"

class Building;
class Career;
class Licence;
class Tool;
enum class BuildingType : int;
enum class LicenceState : int;
enum class ToolType : int;

enum class TaskState : int32_t { Cyclic = 0, Career = 1, Master = 2 };

// What a cyclic task counts.
enum class TaskCyclicState : int32_t {
    Services = 0, ServicesInTime = 1, ReplaceUnits = 2, RepaireUnits = 3, ReplaceEngineUnits = 4,
    ReplaceChassisUnits = 5, ReplaceWheelUnits = 6, ReplaceWindowUnits = 7, ReplaceLightUnits = 8,
    RepaireEngineUnits = 9, RepaireChassisUnits = 10, RepaireWheelUnits = 11, RepaireDashboardUnits = 12,
    RepaireLightUnits = 13, Cash = 14, PlayerPoints = 15, Vulcanization = 16, Count = 17, None = 18,
};

enum class TaskMasterState : int32_t { Level = 0, Count = 1, None = 2 };

// The target of a career task.
enum class TaskCareerState : int32_t {
    Licence2 = 0, Licence3 = 1, Licence4 = 2, Licence5 = 3, Licence6 = 4, Licence7 = 5, Building2 = 6,
    Toolbox2 = 7, Toolbox3 = 8, Vulcanization2 = 9, Vulcanization3 = 10, Count = 11, None = 12,
};

std::string ToString(TaskState value);
std::string ToString(TaskCyclicState value);
std::string ToString(TaskMasterState value);
std::string ToString(TaskCareerState value);

// One task definition.
class TaskData {
public:
    TaskState mType = TaskState::Cyclic;
    TaskCyclicState mTypeCyclic = TaskCyclicState::None;
    TaskCareerState mTypeCareer = TaskCareerState::None;
    TaskMasterState mTypeMaster = TaskMasterState::None;
    TranslateState mTranslate = TranslateState::None;
    std::shared_ptr<Career> mDataCareer; // reserved
    std::shared_ptr<Licence> mLicence;   // the licence a career task asks for
    std::shared_ptr<Tool> mTool;         // the tool set a career task asks for
    std::shared_ptr<Building> mBuilding; // the building a career task asks for
    char16_t mGenre = u'0';
    int mLevel = 0; // how often this cyclic definition was given
    int mCount = 0; // the target
    int mCoins = 0; // the reward
    std::string mCode;

    TaskData() = default;
    TaskData(TaskState type, TaskCyclicState task, TranslateState translate, std::string code, char genre, int count,
             int coins);
    TaskData(TaskState type, TaskMasterState task, TranslateState translate, std::string code, char genre, int count,
             int coins);
    TaskData(TaskState type, TaskCareerState task, LicenceState licence, TranslateState translate, std::string code,
             char genre, int count, int coins);
    TaskData(TaskState type, TaskCareerState task, ToolType tool, int id, TranslateState translate, std::string code,
             char genre, int count, int coins);
    TaskData(TaskState type, TaskCareerState task, BuildingType building, TranslateState translate,
             std::string code, char genre, int count, int coins);

    void SetData(TaskState type, TranslateState translate, std::string code, char genre, int count, int coins);
    // A career definition whose licence, tool set or building exists.
    bool HasTarget() const;

    static int mLevelCareer; // index of the next career definition
    static int mLevelMaster;
    static std::vector<std::shared_ptr<TaskData>> mCyclic;
    static std::vector<std::shared_ptr<TaskData>> mMaster;
    static std::vector<std::shared_ptr<TaskData>> mCareer;
    static std::vector<std::shared_ptr<TaskData>> mList; // working list of the cyclic choice

    // Fills the definitions once; run after Career::Init so the career targets resolve.
    static void Init();
    // The definition with that code in any family, or nothing.
    static std::shared_ptr<TaskData> Get(const std::string& code);
    // The least given cyclic definition of a genre no current task has; counts the choice.
    static std::shared_ptr<TaskData> GetCyclic();
    static std::shared_ptr<TaskData> GetMaster();
    // The next career definition with a target, or nothing once all are given.
    static std::shared_ptr<TaskData> GetCarier();
    static bool ExistGenre(char16_t genre);

    // "TaskData.dat".
    static void Save();
    static void Load();
};
