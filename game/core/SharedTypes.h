#pragma once
#include <string>

// Bike models. The name of a value is the model's name (bike object, asset folder, collection entry).
enum class CarState : int { C_1 = 0, Car_2 = 1, Car_3 = 2, Car_4 = 3, Car_5 = 4, Car_6 = 5, Count = 6, None = 7 };

// Part groups, also the kinds of services.
enum class UnitState : int { Chassis = 0, Engine = 1, Wheel = 2, Light = 3, Window = 4, Dashboard = 5, Count = 6, None = 7 };

// A part row's premium role.
enum class PremiumState : int { None = 0, Base = 1, Part = 2 };

// The wrench or socket a detach calls for.
enum class WrenchState : int {
    None = 0,
    Normal_6 = 1, Normal_8 = 2, Normal_10 = 3, Normal_12 = 4, Normal_14 = 5, Normal_Max = 6,
    Socket_11 = 7, Socket_13 = 8, Socket_15 = 9, Socket_17 = 10, Socket_19 = 11,
};

// Names of the enumeration values ("C_1", "Wheel", ...); "" for a number outside the enumeration.
std::string ToString(CarState value);
std::string ToString(UnitState value);
std::string ToString(PremiumState value);
std::string ToString(WrenchState value);

// The model whose name equals `name` exactly; None when there is none.
CarState CarStateFromName(const std::string& name);
