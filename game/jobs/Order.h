#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/vehicles/VehicleTypes.h"

class CarData;
class DataGroup;
class ServiceData;
class UnitData;
class Unit;

// Kind of a job.
enum class OrderState : int { None = 0, Client = 1, Auction = 2 };
// Where a job is: on its board, on the lift, or in the parking.
enum class OrderStatusState : int { None = 0, Workshop = 1, Parking = 2 };
// Status colour of a part.
enum class UnitStatus : int { None = 0, Red = 1, Yellow = 2, Green = 3, Miss = 4, Premium = 5 };

std::string ToString(OrderState value);
std::string ToString(OrderStatusState value);
std::string ToString(UnitStatus value);

// One damaged part of a job.
class OrderUnit {
public:
    explicit OrderUnit(const UnitData* data) : mData(data) {}

    const UnitData* mData = nullptr;
    int mStatus = 100;  // condition in percent
    UnitState mType = UnitState::None;  // category of the service that damaged it
    UnitStatus mStatusType = UnitStatus::Green;
    UnitStatus mStatusBaseType = UnitStatus::Green;  // as generated
    bool mDetected = false;
    bool mChangeToPremium = false;
    bool mReplaced = false;  // put in new from the replacement list (this session only)
    int mMissingPrice = 0;
};

// One job: a client's repair order or an auction job. Jobs are held by the job list, the board
// entries, the lift and the parking, hence shared.
class Order : public std::enable_shared_from_this<Order> {
public:
    OrderState mType = OrderState::None;
    OrderStatusState mStatus = OrderStatusState::None;
    CarState mCar = CarState::C_1;
    CarData* mCarData = nullptr;
    tv::Color mColor{1, 1, 1, 1};
    int mClient = 0;
    std::vector<const ServiceData*> mServices;
    std::vector<std::shared_ptr<OrderUnit>> mUnits;
    // Codes of parts detached before the job was saved, applied when its bike is put on the lift.
    std::vector<std::string> mUnitsDetachedCode;
    // Parts of the bike on the lift that are off, each once; kept while the job is parked.
    std::vector<tv::Ref<Unit>> mUnitsDetached;
    bool mNew = true;
    int mAvailableTime = 0;
    int mPlayerLevel = 0;
    int mPlayerPoints = 0;
    float mTime = 0;
    int mCash = 0;
    int mPrice = 0;
    int mCosts = 0;
    int mDamaged = 0;

    // Board countdowns to the next new job, in seconds.
    static int mGenerateTimeClient;
    static int mGenerateTimeAuction;
    // Every job on the order board or the auction board, in the order they were added.
    static std::vector<std::shared_ptr<Order>> mList;
    // A service of the job on the lift runs, so its bonus time counts down.
    static bool mService;

    static constexpr int mMissing = 0;
    static constexpr int mRed = 34;
    static constexpr int mYellow = 67;
    // Number of client avatar icons; generated jobs take 6 to kClients - 1.
    static constexpr int kClients = 25;

    // Working lists of the generator; only the avatar pool carries meaning between jobs.
    static std::array<int, 6> mRandCars;
    static std::vector<int> mRandCarsChoose;
    static std::vector<int> mRandClients;
    static std::vector<const ServiceData*> mRandServices;
    static std::vector<const ServiceData*> mRandServicesGroup;
    static std::vector<const UnitData*> mRandUnits;
    static std::vector<std::string> mRandUnitsGroup;

    Order() = default;

    // The status that belongs to a condition.
    static UnitStatus GetStatusType(int condition);

    // Queries.
    // Every frame on the job on the lift: its bonus countdown while the service runs.
    void UpdateBonusTime();
    std::string GetConditionPercent() const;
    int GetUnits(UnitState type) const;
    bool CheckGroupFinished(UnitState type) const;
    int GetDiagnosed() const;
    int GetTotal() const;
    bool IsPremium() const;
    std::shared_ptr<OrderUnit> GetOrderUnit(const UnitData* data) const;
    // Every entry green and every part of the bike on the lift attached.
    bool CheckFinished() const;
    void AddDetached(Unit* unit);
    void RemoveDetached(Unit* unit);
    // The detached parts as codes too, so that they outlive the bike's scene objects.
    void KeepDetachedCodes();
    static bool IsPremium(const std::vector<const ServiceData*>& services);
    static const ServiceData* GetPremium(const std::vector<const ServiceData*>& services);
    static void Check(const std::string& name, const std::vector<std::shared_ptr<OrderUnit>>& list, int level);

    // Generation. Each appends the job to mList and returns it.
    std::shared_ptr<Order> Generate(OrderState type);
    std::shared_ptr<Order> GenerateTutorial();
    std::shared_ptr<Order> GenerateTest(CarState car, OrderState type);
    void SetAvailableTime();
    static void GenerateTime(OrderState type);
    static int GetClient(const std::string& typ);
    static void SetClients();

    // Jobs file "Orders.dat".
    static constexpr const char* kFileName = "Orders.dat";
    static bool Save();
    static void Load();
    void SaveData() const;
    // Reads one "Order" group; false (logged) when the group is no sound job.
    bool LoadData(const DataGroup& group);

    // Steps of generation.
    CarState GetCar();
    void GetServices();
    void GetServices(const std::deque<ServiceData>& group);
    void SetServiceUnits(std::vector<const UnitData*>& units, int count, const ServiceData* data);
    void SetService(const UnitData* unit, const ServiceData* data);
    void SetServiceRed(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data);
    void SetServiceYellow(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data);
    void SetServiceMissing(const std::shared_ptr<OrderUnit>& unit, const ServiceData* data);
    void SetLevelAndDetachedTime();
    void GetServicesTutorial();

    // The "jobs" section of the script driver's dump.
    static void RegisterDump();
    // Names the job in the ledger: the same job reads the same after a restart.
    std::string LedgerId() const;
    static nlohmann::json DumpJobs();
    nlohmann::json ToJson() const;
};
