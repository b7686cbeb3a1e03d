#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/vehicles/VehicleTypes.h"

// The private collection of finished bikes, kept in the preferences store:
// "maxCarsIn" (capacity), "CarsInGarage" (model names joined by ','), "CarsColors" (colours
// "RGBA(r, g, b, a)" joined by ';') and "CarsValues" (integers joined by ',').
// Cars, CarColor and Values are parallel: entry i of each is the i-th bike. Reading drops a bike
// whose stored entry is bad in any of the three texts and writes the texts back aligned.
class PrivateGarageData {
public:
    static std::string CarsInGarage;
    static std::string CarsColor;
    static int currSelectedCar;
    static std::string values;
    static int garageType;
    static int MaxCarsIn;
    static bool canAdd;
    static std::vector<int> Values;
    static std::vector<CarState> Cars;
    static std::vector<tv::Color> CarColor;
    // Shows the "collection full" message (PanelInfo with MaxGarage); set by the panels.
    static std::function<void()> onGarageFull;

    // Reads the capacity, repairing a missing or too small one to 1; runs by itself on first use.
    static void Init();
    static void ADDToGarage(CarState type, const tv::Color& color, int Value);
    static void Save();
    static void UpdateData();
    // One colour text; pure red when it is no colour (logged).
    static tv::Color ParseColor(const std::string& col);
    static std::optional<tv::Color> TryParseColor(const std::string& col);
    static std::string ColorToString(const tv::Color& color);
    static void REMOVE(int ID);

private:
    static void EnsureInit();
    static bool mInitialised;
};
