/*
 * Reads, writes and deletes the ride's keys directly in the preferences store, with no copy kept
 * here.
 */
#include "game/platform/RidePreferences.h"

#include "engine/platform/Prefs.h"

namespace RidePreferences {

const std::vector<std::string>& BikeNames() {
    static const std::vector<std::string> names{"Classic", "Enduro", "Cruiser", "Chopper", "Sport", "Dirt"};
    return names;
}

void DeleteRidePreferences(const std::vector<std::string>& bikeNames) {
    for (const char* key : {kTouchControls, kBestDistance, kCoins, kVolume}) tv::Prefs::DeleteKey(key);
    // Bought marks are stored under the bare bike name; an empty name has no key to delete.
    for (const std::string& name : bikeNames)
        if (!name.empty()) tv::Prefs::DeleteKey(name);
}

// A missing key reads as 0, so touch is the default.
bool TiltControls() { return tv::Prefs::GetInt(kTouchControls, 0) == 1; }
void SetTiltControls(bool tilt) { tv::Prefs::SetInt(kTouchControls, tilt ? 1 : 0); }

} // namespace RidePreferences
