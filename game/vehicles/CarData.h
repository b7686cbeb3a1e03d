#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/vehicles/UnitData.h"
#include "game/vehicles/VehicleTypes.h"

// One bike model: its price and its part table. The catalogue is built by Init and kept for the
// life of the process; rows are never changed afterwards, so jobs and parts may point at them.
class CarData {
public:
    CarState mType = CarState::None;
    std::string mTypeName;
    int mPrice = 0;
    // Every row of the model's table in table order, premium variants included.
    std::vector<UnitData> mUnits;
    // One row per distinct part kind, sorted by mSort.
    std::vector<UnitData*> mParts;

    static std::vector<std::unique_ptr<CarData>> mList;
    static UnitDataSort mSort;

    CarData() = default;
    CarData(const CarData&) = delete;
    CarData& operator=(const CarData&) = delete;
    virtual ~CarData() = default;

    // Refills the palette and the client pool on every call; builds the models only once.
    static void Init();
    static CarData* Get(CarState type);
    static CarData* Get(const std::string& name);

    UnitData* GetUnit(const std::string& name);
    // A code that several rows once shared resolves to the first of them.
    UnitData* GetUnitCode(const std::string& code);

    void SetPrice();
    void SetParts();
    bool ExistPart(const UnitData& unit) const;
    void SetPartsPremium();

protected:
    void Row(UnitData unit) { mUnits.push_back(std::move(unit)); }
};

class C_1 : public CarData { public: C_1(); };
class Car_2 : public CarData { public: Car_2(); };
class Car_3 : public CarData { public: Car_3(); };
class Car_4 : public CarData { public: Car_4(); };
class Car_5 : public CarData { public: Car_5(); };
class Car_6 : public CarData { public: Car_6(); };
