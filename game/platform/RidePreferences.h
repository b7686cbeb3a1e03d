#pragma once
#include <string>
#include <vector>

// The ride's own keys of the preferences store. The private collection and the options keep
// their keys next to these.
namespace RidePreferences {

inline constexpr const char* kTouchControls = "touchControls"; // 1 tilt, 0 touch
inline constexpr const char* kBestDistance = "bestDistance";
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kVolume = "volume";

// The bikes' display names by model index (C_1..Car_6): the garage's names, and the keys of the
// bought marks.
const std::vector<std::string>& BikeNames();

// Deletes the ride's keys and the bought marks of the given bikes (by display name); every other
// key stays.
void DeleteRidePreferences(const std::vector<std::string>& bikeNames);

bool TiltControls();
void SetTiltControls(bool tilt);

} // namespace RidePreferences
