/*
 * Holds the catalogue of bike models and answers lookups in it by type, name, unit name or unit
 * code. Init creates each model, whose constructor fills mUnits, and then derives the price, the
 * parts list and the premium links from those rows. Lookups scan in order and return null after a
 * warning on a miss.
 */
#include "game/vehicles/CarData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/jobs/Order.h"
#include "game/vehicles/CarColors.h"

std::vector<std::unique_ptr<CarData>> CarData::mList;
UnitDataSort CarData::mSort;

void CarData::Init() {
    CarColors::Set();
    Order::SetClients();
    // Keeps the models in place on later calls, since CarData::Get hands out raw pointers to them.
    if (!mList.empty()) return;

    mList.push_back(std::make_unique<C_1>());
    mList.push_back(std::make_unique<Car_2>());
    mList.push_back(std::make_unique<Car_3>());
    mList.push_back(std::make_unique<Car_4>());
    mList.push_back(std::make_unique<Car_5>());
    mList.push_back(std::make_unique<Car_6>());
    for (auto& car : mList) {
        car->SetPrice();
        car->SetParts();
        car->SetPartsPremium();
    }
}

CarData* CarData::Get(CarState type) {
    for (auto& car : mList)
        if (car->mType == type) return car.get();
    tv::Log::Warning("Can't find car definition: " + ToString(type));
    return nullptr;
}

CarData* CarData::Get(const std::string& name) {
    for (auto& car : mList)
        if (car->mTypeName == name) return car.get();
    tv::Log::Warning("Can't find car definition: " + name);
    return nullptr;
}

UnitData* CarData::GetUnit(const std::string& name) {
    for (auto& unit : mUnits)
        if (unit.mName == name) return &unit;
    tv::Log::Warning("Can't find unit definition: " + name);
    return nullptr;
}

UnitData* CarData::GetUnitCode(const std::string& code) {
    for (auto& unit : mUnits)
        if (unit.mCode == code) return &unit;
    tv::Log::Warning("Can't find unit code definition: " + code);
    return nullptr;
}

void CarData::SetPrice() {
    int sum = 0;
    for (const auto& unit : mUnits) sum += unit.mPrice;
    // The tenth is cut, not rounded: a sum of 1005 gives 100 and a price of 1105.
    mPrice = sum + static_cast<int>(static_cast<float>(sum) * 0.1f);
}

void CarData::SetParts() {
    mParts.clear();
    // The first row of a kind stands for it. The pointers stay valid only while mUnits does not
    // grow.
    for (auto& unit : mUnits)
        if (!ExistPart(unit)) mParts.push_back(&unit);
    std::sort(mParts.begin(), mParts.end(), mSort);
}

bool CarData::ExistPart(const UnitData& unit) const {
    return std::any_of(mParts.begin(), mParts.end(), [&](const UnitData* p) { return p->mPart == unit.mPart; });
}

void CarData::SetPartsPremium() {
    for (auto& base : mUnits) {
        if (base.mPremium != PremiumState::Base) continue;
        for (auto& part : mUnits) {
            if (part.mPremium == PremiumState::Part && part.mPremiumGroup == base.mPremiumGroup) {
                part.mPremiumBase = &base;
                // Links both ways, with variants in table order; running this twice would list
                // each variant twice.
                base.mPremiums.push_back(&part);
            }
        }
        if (base.mPremiums.empty()) tv::Log::Warning("Not found premium parts for unit: " + base.mName);
    }
}
