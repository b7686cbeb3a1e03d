/*
 * Turns seconds, amounts and ratios into display strings and whole numbers, averages scene
 * positions, seeds the random generator, tests the platform and splits text. The formatters build
 * on each other: hours fall back to minutes, and cash and coins go through the digit grouping of
 * ToNumber. Percentages and multiples that could leave the int range are cut back by ClampInt. The
 * functions share no state apart from mFixedSeed, which has to be set before SetRandomSeed runs to
 * have an effect.
 */
#include "game/core/Helper.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/runner/Runner.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>

std::optional<uint64_t> Helper::mFixedSeed;

namespace {

std::string TwoDigits(int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

// Saturates instead of wrapping, so a result past either end of int stays at that end.
int ClampInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

std::string Helper::ToTime(float timeInSeconds) {
    int64_t t = 0;
    // NaN and infinity stay at 0, since converting them to an integer is undefined; the limits
    // below do the same job for large finite values. 125.9 is cut to 125 and shown as 2:05.
    if (std::isfinite(timeInSeconds)) {
        const double d = std::trunc(static_cast<double>(timeInSeconds));
        t = d > static_cast<double>(INT_MAX) ? INT_MAX : d < static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int64_t>(d);
    }
    return std::to_string(t / 60) + ":" + TwoDigits(t % 60);
}

std::string Helper::ToMinutesTime(int timeInSeconds) {
    const int64_t t = timeInSeconds;
    return (t < 60 ? std::string("0") : std::to_string(t / 60)) + ":" + TwoDigits(t % 60);
}

std::string Helper::ToHoursTime(int timeInSeconds) {
    const int64_t t = timeInSeconds;
    // 3725 holds one hour and a rest of 125, hence 1:02:05; 59 holds none and comes out as 0:59.
    if (t / 3600 == 0) return ToMinutesTime(timeInSeconds);
    const int64_t rest = t % 3600;
    return std::to_string(t / 3600) + ":" + TwoDigits(rest / 60) + ":" + TwoDigits(rest % 60);
}

std::string Helper::ToNumber(int64_t number) {
    // The magnitude as unsigned, so the lowest value has one too.
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where a multiple of three digits is still to come: in 1234567 at i = 1 (6
        // left) and i = 4 (3 left). The test on i keeps 123456 from starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string Helper::ToCash(int64_t cash) {
    if (cash >= 0) return "$" + ToNumber(cash);
    // ToNumber puts the minus first, so it is cut off and set before the dollar sign.
    return "-$" + ToNumber(cash).substr(1);
}

std::string Helper::ToCoins(int cash) { return ToNumber(cash / 100); }

int Helper::ToCoinsVal(int cash) { return cash / 100; }

int Helper::ToCoinsValCeil(int cash) {
    int q = cash / 100;
    // Division truncates toward zero, so a positive remainder needs one more: 250 gives 3. For
    // -250 the quotient -2 is already the ceiling.
    if (cash % 100 > 0) ++q;
    return q;
}

int Helper::GetReplaceCash(int price) { return price / 10; }

int Helper::GetRepairCash(int price) { return price / 5; }

int Helper::ToPercent(int count, int max) {
    if (count == 0 || max == 0) return 0;
    // Widened first, as count * 100 overflows int above about 21.4 million.
    const int64_t p = static_cast<int64_t>(count) * 100 / max;
    return ClampInt(p > 100 ? 100 : p);
}

int Helper::ToPercent(float count, float max) {
    if (count == 0.0f || max == 0.0f) return 0;
    const float v = count * 100.0f / max;
    // NaN, as from infinity over infinity, would fail both comparisons below and reach the integer
    // cast.
    if (std::isnan(v)) return 0;
    if (v >= 100.0f) return 100;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    // Half to even, independent of the floating-point environment.
    const double f = std::floor(static_cast<double>(v));
    const double diff = static_cast<double>(v) - f;
    double r = f;
    // 2.5 has the even floor 2 and stays there; 3.5 has the odd floor 3 and goes up to 4.
    if (diff > 0.5) r = f + 1.0;
    else if (diff == 0.5) r = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return ClampInt(static_cast<int64_t>(r));
}

int Helper::RoundMultipleInt(int value, int multiple) {
    if (multiple == 0) return value;
    const int64_t v = value;
    // The remainder has the sign of v, so 17 by 5 gives 15 and -17 gives -15.
    return ClampInt(v - v % multiple);
}

int Helper::RoundMultipleIntNoZero(int value, int multiple) {
    const int r = RoundMultipleInt(value, multiple);
    // 3 by 5 rounds to 0 and so gives 5.
    return r <= 0 ? multiple : r;
}

tv::Vec3 Helper::GetCenter(const tv::SceneObject* group) {
    if (!group) return tv::Vec3(0.0f);
    if (group->childCount() == 0) return group->transform().localPosition;
    tv::Vec3 sum(0.0f);
    for (const auto& child : group->children()) sum += child->transform().localPosition;
    return sum / static_cast<float>(group->childCount());
}

namespace {

void SumLeaves(const tv::SceneObject* o, tv::Vec3& sum, int& count) {
    if (o->childCount() == 0) {
        sum += o->transform().localPosition;
        ++count;
        return;
    }
    for (const auto& child : o->children()) SumLeaves(child.get(), sum, count);
}

} // namespace

tv::Vec3 Helper::GetGlobalCenter(const tv::SceneObject* group) {
    if (!group) return tv::Vec3(0.0f);
    tv::Vec3 sum(0.0f);
    int count = 0;
    SumLeaves(group, sum, count);
    // A group without children counts as its own leaf, so count is at least 1 here.
    return sum / static_cast<float>(count);
}

uint64_t Helper::ClockSeed() {
    // Local date and time as 100-nanosecond ticks since the year 1, low 32 bits.
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    int64_t offset = 0;
    // If the local time cannot be had, the offset stays 0 and the ticks are in UTC.
    if (localtime_r(&secs, &local)) offset = static_cast<int64_t>(local.tm_gmtoff);
    constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
    const uint64_t ticks = static_cast<uint64_t>(unixTicks + offset * 10000000LL + kTicksAtUnixEpoch);
    return ticks & 0xFFFFFFFFull;
}

void Helper::SetRandomSeed() {
    // Presence decides, not the value: a fixed seed of 0 counts as set.
    const std::optional<uint64_t> fixed = mFixedSeed ? mFixedSeed : tv::Runner::Options().seed;
    tv::Random::Seed(fixed ? *fixed : ClockSeed());
}

bool Helper::IsEditor() { return tv::Application::isEditor; }

bool Helper::IsDesktop() { return tv::Application::platform == tv::PlatformKind::Desktop && !tv::Application::isEditor; }

bool Helper::IsAndroid() { return tv::Application::platform == tv::PlatformKind::Android; }

bool Helper::IsIphone() { return tv::Application::platform == tv::PlatformKind::IPhone; }

std::vector<std::string> Helper::Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        // "a,,b" gives three pieces, the middle one empty. A separator at the very end leaves
        // start equal to the length, which substr accepts, so an empty last piece is added.
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
