#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace tv {
class SceneObject;
}

// Formats and small utilities shared by the whole game.
class Helper {
public:
    // When set, SetRandomSeed uses it instead of the runner's --seed or the clock.
    static std::optional<uint64_t> mFixedSeed;

    // Times.
    static std::string ToTime(float timeInSeconds);   // m:ss, minutes unbounded
    static std::string ToMinutesTime(int timeInSeconds); // m:ss
    static std::string ToHoursTime(int timeInSeconds);   // h:mm:ss, or m:ss below an hour

    // Numbers and money.
    static std::string ToNumber(int64_t number); // 1.234.567
    static std::string ToCash(int64_t cash);     // $20.000, -$750
    static std::string ToCoins(int cash);    // cash / 100 as a number
    static int ToCoinsVal(int cash);
    static int ToCoinsValCeil(int cash);
    static int GetReplaceCash(int price);
    static int GetRepairCash(int price);

    // Percentages, at most 100; 0 when count or max is 0.
    static int ToPercent(int count, int max);
    static int ToPercent(float count, float max); // rounded half to even

    // Rounding toward zero to a multiple.
    static int RoundMultipleInt(int value, int multiple);
    static int RoundMultipleIntNoZero(int value, int multiple);

    // The pieces between separators; empty pieces are kept.
    static std::vector<std::string> Split(const std::string& text, char separator);

    // Mean local position of the group's direct children; the group's own with no children.
    static tv::Vec3 GetCenter(const tv::SceneObject* group);
    // Mean local position of every leaf below the group; the group's own with no children.
    static tv::Vec3 GetGlobalCenter(const tv::SceneObject* group);

    // Start-up and platform.
    static void SetRandomSeed();
    static uint64_t ClockSeed();
    static bool IsEditor();
    static bool IsDesktop();
    static bool IsAndroid();
    static bool IsIphone();
    static bool IsWindowsPhone() { return false; }
};
