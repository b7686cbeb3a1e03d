/*
 * Holds the licence table, which Init fills once and which then lives in a static list of shared
 * rows. Init has to run before mList is read, since the list starts empty.
 */
#include "game/career/LicenceData.h"

std::vector<std::shared_ptr<LicenceData>> LicenceData::mList;

LicenceData::LicenceData(LicenceState type, CarState car, int cash, int level, TranslateState name,
                         TranslateState info, std::string code)
    : mType(type), mCar(car), mCash(cash), mLevel(level), mName(name), mInfo(info), mCode(std::move(code)) {}

void LicenceData::Init() {
    // A second call returns here, so rows are not doubled and pointers already handed out still
    // match the list.
    if (!mList.empty()) return;
    using L = LicenceState;
    using C = CarState;
    using T = TranslateState;
    auto add = [](L type, C car, int cash, int level, T name, T info, const char* code) {
        mList.push_back(std::make_shared<LicenceData>(type, car, cash, level, name, info, code));
    };
    // The first row costs 0 and has level 1, which makes Licence start it as owned. The later rows
    // rise in both price and level: the third costs 25000 and needs level 4.
    add(L::Licence1, C::C_1, 0, 1, T::CareerLicence1Name, T::CareerLicence1Info, "L1");
    add(L::Licence2, C::Car_2, 10000, 2, T::CareerLicence2Name, T::CareerLicence2Info, "L2");
    add(L::Licence3, C::Car_3, 25000, 4, T::CareerLicence3Name, T::CareerLicence3Info, "L3");
    add(L::Licence4, C::Car_4, 50000, 6, T::CareerLicence4Name, T::CareerLicence4Info, "L4");
    add(L::Licence5, C::Car_5, 80000, 8, T::CareerLicence5Name, T::CareerLicence5Info, "L5");
    add(L::Licence6, C::Car_6, 110000, 10, T::CareerLicence6Name, T::CareerLicence6Info, "L6");
}
