#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

class Achievement;
class AirConditioning;
class Building;
class ComputerGame;
class FanBeltGame;
class Licence;
class Order;
class SingleCar;
class Task;
class Tool;
class Toolbox;
class ToolScrew;
class Unit;
class UnitRepair;
class Vulcanization;
class Workshop;

// Where the player's progress goes: the statistics, the tasks and the job records. The frame
// installs one at start; without it progress feeds nothing.
class PlayerFeed {
public:
    // The statistics the highscore is made of.
    struct Totals {
        int64_t points = 0, workshopRank = 0, tasks = 0, auctions = 0, services = 0;
    };

    virtual ~PlayerFeed() = default;
    virtual void CashEarned(int value) = 0;
    virtual void CoinsEarned(int value) = 0;
    virtual void PointsEarned(int points) = 0;
    virtual void LevelReached(int level) = 0;
    virtual void WorkshopRankRaised(int value) = 0;
    virtual void OrderDone(const std::shared_ptr<Order>& order) = 0;
    virtual void UnitRepaired(Unit* unit) = 0;
    virtual void UnitReplaced(Unit* unit) = 0;
    virtual void TyreVulcanized() = 0;
    virtual void TaskDone() = 0;
    virtual void AuctionDone() = 0;
    virtual void LicenceBought(const std::shared_ptr<Licence>& licence) = 0;
    virtual void BuildingBought(const std::shared_ptr<Building>& building) = 0;
    virtual void ToolBought(const std::shared_ptr<Tool>& tool) = 0;
    virtual Totals Counted() const = 0;

    // The first task or statistic waiting to be shown, taken off the wait; null when none waits.
    virtual std::shared_ptr<Task> TakeShowingTask() = 0;
    virtual bool AnyNewTask() const = 0;
    virtual std::shared_ptr<Achievement> TakeShowingStatistic() = 0;
    virtual std::string StatisticId(const Achievement& statistic) const = 0;
};

// The player's whole state for the life of the process. Every change of cash, coins or points
// goes through these operations, which also feed the statistics and tasks.
class Player {
public:
    using CoinsBuyEvent = std::function<void()>;

    static int mCash;
    static int mCoins;
    static int mLevel;
    static int mPoints;
    static int mPointsLevelUp;
    static int mPointsLevelUpStep;
    static int mLevelStep;
    static int mWorkshopBonus;
    static float mMusic;
    static float mSound;
    static int mQuality;
    static tv::Ref<Workshop> mWorkshop;
    static tv::Ref<Vulcanization> mVulcanization;
    static tv::Ref<Toolbox> mToolbox;
    static tv::Ref<SingleCar> mCar;
    static tv::Ref<ToolScrew> mToolScrew;
    static tv::Ref<FanBeltGame> mFanBelt;
    static tv::Ref<ComputerGame> mComputer;
    static tv::Ref<AirConditioning> mAirConditioning;
    static tv::Ref<UnitRepair> mUnitRepair;
    static bool mInfoLevel;
    static bool mInfoTask;
    static bool mInfoAchievement;
    static bool mTutorial;
    static bool mTutorialToolbox;
    static bool mTutorialVulcanization;
    static bool mTutorialRepair;
    static bool mTutorialComputer;
    static bool mTutorialAirConditioning;
    static bool mTutorialFanBelt;
    static bool mMiniGame;
    static int mDetachByWrench;
    static std::string mVersion;
    static int mTime;
    static bool mFacebook;
    static bool mRank;
    static bool mAdvertising;
    static bool mNewTasks;
    static bool mNewOrders;
    static bool mNewAuctions;
    static CoinsBuyEvent onCoinsResignation;
    static PlayerFeed* feed;

    // Hooks to the interface, set by the panels when they exist; unset hooks do nothing.
    static std::function<void()> onRefreshTop;                 // PanelTop.Refresh
    static std::function<void()> onSetNewTop;                  // PanelTop.SetNew
    static std::function<bool()> isPanelShown;                 // a modal panel or a menu page is shown
    static std::function<void()> onShowLevel;                  // Interface.mPanelLevel.Show
    static std::function<void(const std::shared_ptr<Task>&)> onShowTask;               // PanelEndTask Set + Show
    static std::function<void(const std::shared_ptr<Achievement>&)> onShowAchievement; // PanelEndStatistic Set + Show
    static std::function<void(const std::string& id, int value)> onReportAchievement;  // GPAchiv.ReportAchivment
    static std::function<void(int quality)> onApplyQuality;    // PanelGameSettings SetLow/SetMedium/SetHigh
    static std::function<void(float music, float sound)> onApplySounds; // Audio volumes and the settings sliders

    // Money, points and level.
    static void SetCash(int value);
    static void SetCash(int value, int valueNoAchievement);
    static void SetCoins(int value);
    static void SetPoints(int points);
    static void CheckLevelUp();
    static void Init();
    static int GetHighscore();
    static void SetWorkshopRank(int value);

    // Paying with coins.
    static void BuyByCoins(int coins, CoinsBuyEvent buy, CoinsBuyEvent resignation);
    static void OnBuyMoreCoinsResignation();

    // Progress hooks.
    static void SetOrder(const std::shared_ptr<Order>& order);
    static void SetRepaired(Unit* unit);
    static void SetReplaced(Unit* unit);
    static void SetVulcanized();
    static void SetTask();
    static void SetAuction();
    static void SetLicenceBought(const std::shared_ptr<Licence>& licence);
    static void SetBuildingBought(const std::shared_ptr<Building>& building);
    static void SetToolBought(const std::shared_ptr<Tool>& tool);
    static void SetComputerRepair() {}
    static void SetAirRepair() {}
    static void SetRollsRepair() {}

    // Options.
    static void SetQuality();
    static void SetSounds();

    // Pop-ups, every frame.
    static void ShowInfo();

    static void SetTestData();

    // Player files: "Version.dat" and "Main.dat". Save returns false when a file failed.
    static bool Save();
    static void Load();
    static void LoadVersion();

    // The "player" section of the script driver's dump.
    static void RegisterDump();

    // Back to the start values (tests; the game never starts over within a run).
    static void ResetToDefaults();
};
