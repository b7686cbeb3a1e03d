#pragma once
#include <array>
#include <deque>
#include <string>

#include "game/texts/Localization.h"
#include "game/vehicles/VehicleTypes.h"

// One service kind a client can ask for; the part rows whose service tags hold mTag are the parts
// it can damage.
class ServiceData {
public:
    UnitState mType = UnitState::None;
    TranslateState mTranslate = TranslateState::None;
    char mTag = '0';
    std::string mCode;
    // Per model (by CarState value): the lowest level of the model's rows carrying mTag, 0 for none.
    std::array<int, 6> mLevel{};
    bool mChangeToPremium = false;

    // Lists by group; mDashboard stays empty. Entries keep their addresses for the process.
    static std::deque<ServiceData> mEngine;
    static std::deque<ServiceData> mWheel;
    static std::deque<ServiceData> mChassis;
    static std::deque<ServiceData> mWindow;
    static std::deque<ServiceData> mLight;
    static std::deque<ServiceData> mDashboard;

    ServiceData(UnitState type, TranslateState translate, const std::string& code, char tag);
    ServiceData(UnitState type, TranslateState translate, const std::string& code, char tag, bool premium);

    void Set(UnitState type, TranslateState translate, const std::string& code, char tag, bool premium);
    int GetUnitMinLevel(CarState car) const;

    // Fills the lists once; needs the bike catalogue.
    static void Init();
    // The service of that code, searching the lists in group order; null without a log line.
    static ServiceData* Get(const std::string& code);
};
