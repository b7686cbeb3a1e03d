/*
 * Animates one dashboard gauge, starting a second after the ride scene does. With a text display
 * it redraws a speed or the local time on a repeating timer. Without one it acts as a needle: UP
 * and Down each start a tween whose completion calls the other, so the swing keeps itself going.
 * The text helpers depend on their arguments alone.
 */
#include "game/ride/KeepNeerAngel.h"

#include "engine/anim/Tween.h"
#include "game/ride/RideDecor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

void KeepNeerAngel::Start() { StartRoutine(StartSequence()); }

tv::Routine KeepNeerAngel::StartSequence() {
    co_await tv::WaitSeconds{1.0f};
    if (tex) {
        // The interval is drawn once per gauge and then stays fixed; the clock needs only one
        // redraw a minute.
        const float interval = showSpeed ? static_cast<float>(RideDecor::Range(1, 3)) : 60.0f;
        InvokeRepeating("UpdateDisplay", [this] { UpdateDisplay(); }, 1.0f, interval);
    } else {
        UP();
    }
}

void KeepNeerAngel::UpdateDisplay() {
    tv::TextMesh* display = tex.get();
    if (!display) return;
    if (showSpeed) {
        display->SetText(SpeedText(RideDecor::Range(KeepNear, KeepNear + 1.0f)));
        return;
    }
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) display->SetText(ClockText(local->tm_hour, local->tm_min));
}

void KeepNeerAngel::UP() {
    const float r = static_cast<float>(RideDecor::Range(0, 2));
    const tv::Vec3 e = transform().localEulerAngles();
    // The target is built from KeepNear and not from the current z angle, so the swings cannot
    // drift away over time.
    tv::Tween::LocalRotate(this, {e.x, e.y, KeepNear + r}, 1.0f, tv::Ease::OutCubic).OnComplete([this] { Down(); });
}

void KeepNeerAngel::Down() {
    const float r = static_cast<float>(RideDecor::Range(0, 2));
    const tv::Vec3 e = transform().localEulerAngles();
    tv::Tween::LocalRotate(this, {e.x, e.y, KeepNear - r}, 0.3f, tv::Ease::OutCubic).OnComplete([this] { UP(); });
}

// One digit after the point, no digit forced before it (0.5 -> ".5"). Like the number formatting
// the gauges were made for, the float is first taken to seven significant digits, and those are
// rounded half away from zero (0.95f -> "1.0", 120.25 -> "120.3").
std::string KeepNeerAngel::SpeedText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Scientific form gives seven digits and an exponent: 47.36 prints as 4.736000e+01, so digits
    // is "4736000" and exponent 1. Then keep is 3, "473" is cut off, the next digit 6 rounds it to
    // "474", and the result is "47.4".
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
    const std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 6); // d.dddddd
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // The digits of the value in tenths: those up to the first after the point, rounded.
    const int keep = exponent + 2;
    std::string tenths;
    // The value is below 0.1, so no digit reaches the tenths. Only the first digit can round up,
    // and only when keep is 0: 0.07 gives ".1", 0.04 gives ".0".
    if (keep <= 0) {
        tenths = keep == 0 && digits[0] >= '5' ? "1" : "0";
    } else {
        tenths = digits.substr(0, static_cast<size_t>(std::min(keep, 7)));
        // Beyond seven digits the places are filled with zeros: 1e7 has keep 9 and needs two.
        if (keep > 7) tenths.append(static_cast<size_t>(keep - 7), '0');
        if (keep < 7 && digits[static_cast<size_t>(keep)] >= '5') {
            // Carries through trailing nines: 9.96 cuts to "99", turns into "00", gains a leading
            // 1 and ends as "10.0".
            int i = static_cast<int>(tenths.size()) - 1;
            while (i >= 0 && tenths[static_cast<size_t>(i)] == '9') tenths[static_cast<size_t>(i--)] = '0';
            if (i < 0) tenths.insert(0, "1");
            else ++tenths[static_cast<size_t>(i)];
        }
    }
    // Leading zeros go, but at least one digit must remain for back() and pop_back() below.
    const size_t nonZero = tenths.find_first_not_of('0');
    tenths = nonZero == std::string::npos ? "0" : tenths.substr(nonZero);
    // The sign is decided after rounding, so -0.04 reads ".0" without a minus.
    const bool negative = value < 0 && tenths != "0";
    const char last = tenths.back();
    tenths.pop_back();
    return (negative ? "-" : "") + tenths + "." + last;
}

std::string KeepNeerAngel::ClockText(int hour, int minute) { return std::to_string(hour) + ":" + std::to_string(minute); }
