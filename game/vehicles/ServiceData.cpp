/*
 * Builds the fixed catalogue of services, grouped by part type, and works out from which level
 * each car model has a part for each service. Init creates the entries, and their constructors go
 * through Set, which reads the models' rows from CarData. The car data therefore has to be
 * complete before Init runs. Get then finds entries by code in the shared static lists.
 */
#include "game/vehicles/ServiceData.h"

#include "game/vehicles/CarData.h"

// Appending to a deque leaves references to its earlier elements valid, which a growing vector
// would not, so pointers from Get survive further appends.
std::deque<ServiceData> ServiceData::mEngine;
std::deque<ServiceData> ServiceData::mWheel;
std::deque<ServiceData> ServiceData::mChassis;
std::deque<ServiceData> ServiceData::mWindow;
std::deque<ServiceData> ServiceData::mLight;
std::deque<ServiceData> ServiceData::mDashboard;

ServiceData::ServiceData(UnitState type, TranslateState translate, const std::string& code, char tag) {
    Set(type, translate, code, tag, false);
}

ServiceData::ServiceData(UnitState type, TranslateState translate, const std::string& code, char tag, bool premium) {
    Set(type, translate, code, tag, premium);
}

// mTag has to be assigned before the loop because GetUnitMinLevel reads it. The levels are a
// snapshot: rows added to a model later do not change them.
void ServiceData::Set(UnitState type, TranslateState translate, const std::string& code, char tag, bool premium) {
    mType = type;
    mTranslate = translate;
    mCode = code;
    mTag = tag;
    mChangeToPremium = premium;
    // The index is cast straight to CarState, so the enum values 0 to 5 must be the models that
    // mLevel is indexed by.
    for (int car = 0; car < static_cast<int>(mLevel.size()); ++car)
        mLevel[static_cast<std::size_t>(car)] = GetUnitMinLevel(static_cast<CarState>(car));
}

// Rows with levels 4, 2 and 3 carrying the tag give 2. A model without data gives 0, the same as
// one without a matching row.
int ServiceData::GetUnitMinLevel(CarState car) const {
    CarData* data = CarData::Get(car);
    if (!data) return 0;
    int level = 0;
    for (const auto& unit : data->mUnits) {
        // The search is case-sensitive, so 'N' (K6) and 'n' (S9) are different services.
        if (unit.mServices.find(mTag) == std::string::npos) continue;
        // Zero stands for "nothing found yet", so the first matching row is taken whatever its
        // level.
        if (level == 0 || unit.mLevel < level) level = unit.mLevel;
    }
    return level;
}

void ServiceData::Init() {
    // A filled engine list marks the whole catalogue as built; a repeated call neither duplicates
    // entries nor recomputes levels.
    if (!mEngine.empty()) return;
    using T = TranslateState;
    const UnitState E = UnitState::Engine, K = UnitState::Wheel, P = UnitState::Chassis;
    // Each entry needs a code and a tag of its own: Get returns the first match for a code, and
    // the tag ties the service to its part rows.
    mEngine.emplace_back(E, T::OrderInfoEngine1, "S1", 'A');
    mEngine.emplace_back(E, T::OrderInfoEngine2, "S2", 'B');
    mEngine.emplace_back(E, T::OrderInfoEngine3, "S3", 'C');
    mEngine.emplace_back(E, T::OrderInfoEngine4, "S4", 'D');
    mEngine.emplace_back(E, T::OrderInfoEngine5, "S5", 'E');
    mEngine.emplace_back(E, T::OrderInfoEngine6, "S6", 'F');
    mEngine.emplace_back(E, T::OrderInfoEngine7, "S7", 'G');
    mEngine.emplace_back(E, T::OrderInfoEngine8, "S8", 'H');
    // The premium entries of the three groups share one text and differ in code and tag.
    mEngine.emplace_back(E, T::OrderInfoPremium1, "S9", 'n', true);

    mWheel.emplace_back(K, T::OrderInfoWheel1, "K1", 'I');
    mWheel.emplace_back(K, T::OrderInfoWheel2, "K2", 'J');
    mWheel.emplace_back(K, T::OrderInfoWheel3, "K3", 'K');
    mWheel.emplace_back(K, T::OrderInfoWheel4, "K4", 'L');
    mWheel.emplace_back(K, T::OrderInfoWheel5, "K5", 'M');
    mWheel.emplace_back(K, T::OrderInfoWheel6, "K6", 'N');
    mWheel.emplace_back(K, T::OrderInfoWheel7, "K7", 'O');
    mWheel.emplace_back(K, T::OrderInfoWheel8, "K8", 'P');
    mWheel.emplace_back(K, T::OrderInfoPremium1, "K9", 'm', true);

    mChassis.emplace_back(P, T::OrderInfoChassis1, "P1", 'R');
    mChassis.emplace_back(P, T::OrderInfoChassis2, "P2", 'S');
    mChassis.emplace_back(P, T::OrderInfoChassis3, "P3", 'T');
    mChassis.emplace_back(P, T::OrderInfoChassis4, "P4", 'U');
    mChassis.emplace_back(P, T::OrderInfoChassis5, "P5", 'W');
    mChassis.emplace_back(P, T::OrderInfoChassis6, "P6", 'X');
    mChassis.emplace_back(P, T::OrderInfoChassis7, "P7", 'Y');
    mChassis.emplace_back(P, T::OrderInfoChassis8, "P8", 'Z');
    mChassis.emplace_back(P, T::OrderInfoPremium1, "P9", 'o', true);

    mWindow.emplace_back(UnitState::Window, T::OrderInfoWindow1, "O1", 'a');
    mWindow.emplace_back(UnitState::Window, T::OrderInfoWindow2, "O2", 'b');
    mWindow.emplace_back(UnitState::Window, T::OrderInfoWindow3, "O3", 'c');
    mWindow.emplace_back(UnitState::Window, T::OrderInfoWindow4, "O4", 'd');

    mLight.emplace_back(UnitState::Light, T::OrderInfoLight1, "R1", 'e');
    mLight.emplace_back(UnitState::Light, T::OrderInfoLight2, "R2", 'f');
}

// The match is exact and case-sensitive. The lists keep ownership of the result, and before Init
// every code gives null.
ServiceData* ServiceData::Get(const std::string& code) {
    for (auto* list : {&mEngine, &mWheel, &mChassis, &mWindow, &mLight, &mDashboard})
        for (auto& service : *list)
            if (service.mCode == code) return &service;
    return nullptr;
}
