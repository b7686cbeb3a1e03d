#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/texts/Localization.h"
#include "game/vehicles/VehicleTypes.h"

// One part row of a bike model, made from its unit key:
//   <model>_<group>_<part>[:<repair group>]
// where a trailing '@' on the part marks a base part with premium variants and
// '+<brand>' marks a premium variant of the part named before the '+'.
class UnitData {
public:
    TranslateState mUnitName = TranslateState::None;
    UnitState mType = UnitState::None;
    std::string mName;
    std::string mGroup;
    std::string mPart;
    std::string mPartGroup;
    std::optional<std::string> mRepairGroup;
    PremiumState mPremium = PremiumState::None;
    std::optional<std::string> mPremiumGroup;
    std::optional<std::string> mPremiumName;
    UnitData* mPremiumBase = nullptr;
    std::vector<UnitData*> mPremiums;
    std::string mIcon;
    std::string mServices;
    int mLevel = 0;
    int mPrice = 0;
    int mPoints = 0;
    WrenchState mWrench = WrenchState::None;
    bool mNotVeryOften = false;
    std::string mDetachDir;
    std::vector<std::string> mDetached;
    std::string mCode;

    UnitData(const std::string& name, const std::string& detachDir, const std::string& detached,
             const std::string& services, int level, int price, const std::string& code,
             TranslateState unitName, const std::string& icon);
    UnitData(const std::string& name, const std::string& detachDir, const std::string& detached,
             const std::string& services, int level, int price, WrenchState wrench, const std::string& code,
             TranslateState unitName, const std::string& icon);

    void Set(const std::string& name, const std::string& detachDir, const std::string& detached,
             const std::string& services, int level, int price, WrenchState wrench, const std::string& code,
             TranslateState unitName, const std::string& icon);

    // The first premium variant whose part kind contains `premium`, else null.
    UnitData* GetPremiumPart(const std::string& premium) const;
};

// Order of a model's part list: by level, then by name in the culture-aware text order
// (letters compare without case first, '_' sorts before digits and letters).
class UnitDataSort {
public:
    int Compare(const UnitData& x, const UnitData& y) const;
    bool operator()(const UnitData* x, const UnitData* y) const { return Compare(*x, *y) < 0; }

    // The name collation on its own: negative when a sorts first.
    static int CompareNames(std::string_view a, std::string_view b);
};
