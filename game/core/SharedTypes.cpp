/*
 * Turns the enumerations into their names, and a bike model's name back into its value. The names
 * sit in tables indexed by numeric value, so each table must keep the order and length of its
 * enumeration.
 */
#include "game/core/SharedTypes.h"

#include <array>

namespace {
constexpr std::array<const char*, 8> kCarNames = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6", "Count", "None"};
constexpr std::array<const char*, 8> kUnitNames = {"Chassis", "Engine", "Wheel", "Light", "Window", "Dashboard", "Count", "None"};
constexpr std::array<const char*, 3> kPremiumNames = {"None", "Base", "Part"};
constexpr std::array<const char*, 12> kWrenchNames = {"None",      "Normal_6",  "Normal_8",  "Normal_10",
                                                      "Normal_12", "Normal_14", "Normal_Max", "Socket_11",
                                                      "Socket_13", "Socket_15", "Socket_17", "Socket_19"};

// The range check keeps a number cast from elsewhere from reading past the table: for CarState, 2
// gives "Car_3" and 8 gives "".
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
    if (value < 0 || value >= static_cast<int>(N)) return "";
    return names[static_cast<std::size_t>(value)];
}
} // namespace

std::string ToString(CarState value) { return NameOf(kCarNames, static_cast<int>(value)); }
std::string ToString(UnitState value) { return NameOf(kUnitNames, static_cast<int>(value)); }
std::string ToString(PremiumState value) { return NameOf(kPremiumNames, static_cast<int>(value)); }
std::string ToString(WrenchState value) { return NameOf(kWrenchNames, static_cast<int>(value)); }

// The loop stops before Count, so the text "Count" is not taken for a model and gives None. Case
// matters in the comparison.
CarState CarStateFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(CarState::Count); ++i)
        if (name == kCarNames[static_cast<std::size_t>(i)]) return static_cast<CarState>(i);
    return CarState::None;
}
