/*
 * Keeps a table of part poses as raw text pieces in the static mUnits and writes the same format
 * back out. Load or LoadText must fill the table before the getters are useful. The getters share
 * Lookup, which scans the pieces and parses the wanted field afresh on each call, falling back to
 * a default with a warning. RepairSaver works apart from the table and only appends to the
 * caller's string.
 */
#include "game/vehicles/RepairLoader.h"
#include "game/core/Helper.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

std::vector<std::string> RepairLoader::mUnits;

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Accepts the text only if, once trimmed, the whole of it is one finite number. std::from_chars
// ignores the locale, so '.' is the decimal point on every device.
std::optional<float> ParseNumber(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    const char* begin = t.data();
    // std::from_chars takes a leading '-' but not a '+', so the plus is stepped over.
    if (*begin == '+') ++begin;
    float value = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value, std::chars_format::general);
    // The end check rejects "1.5x", where parsing stops at the 'x'; isfinite is needed because
    // "inf" and "nan" parse without an error.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The values are indexes into a record split at ':', where index 0 is the name.
enum class Field { Position = 1, Rotation = 2, Scale = 3 };

// The first record with the name decides. If its field is damaged the search ends with the
// default, even when a later duplicate is sound.
tv::Vec3 Lookup(const std::string& unit, Field field, const tv::Vec3& missing, const std::string& missText) {
    for (const auto& piece : RepairLoader::mUnits) {
        const auto fields = Helper::Split(piece, ':');
        // Trimming removes the line break that starts each record after the first; without it only
        // the first name would match.
        if (Trim(fields[0]) != unit) continue;
        const auto index = static_cast<std::size_t>(field);
        if (fields.size() > index) {
            const auto numbers = Helper::Split(fields[index], ',');
            if (numbers.size() >= 3) {
                auto x = ParseNumber(numbers[0]), y = ParseNumber(numbers[1]), z = ParseNumber(numbers[2]);
                if (x && y && z) return {*x, *y, *z};
            }
        }
        tv::Log::Warning("Damaged saved position record in text file: " + unit);
        return missing;
    }
    tv::Log::Warning(missText + unit);
    return missing;
}

} // namespace

std::string RepairLoader::AssetPath() { return tv::Application::assetsPath + "Resources/RepairPositions.txt"; }

bool RepairLoader::Load() {
    auto text = tv::Files::ReadAll(AssetPath());
    if (!text) {
        tv::Log::Warning("Not found repair positions: " + AssetPath());
        // Drops poses from an earlier load, so lookups give defaults rather than stale values.
        mUnits.clear();
        return false;
    }
    LoadText(*text);
    return true;
}

void RepairLoader::LoadText(const std::string& text) { mUnits = Helper::Split(text, '|'); }

tv::Vec3 RepairLoader::GetPosition(const std::string& unit) {
    return Lookup(unit, Field::Position, tv::Vec3(0), "Not founded saved position from text file: ");
}

tv::Vec3 RepairLoader::GetRotationEuler(const std::string& unit) {
    return Lookup(unit, Field::Rotation, tv::Vec3(0), "Not founded saved rotatnion from text file: ");
}

tv::Vec3 RepairLoader::GetScale(const std::string& unit) {
    // The default is 1 because a scale of 0 would shrink the part to nothing.
    return Lookup(unit, Field::Scale, tv::Vec3(1), "Not founded saved scale from text file: ");
}

// For example, 12345678 becomes "1.234568e+07" and then "1.234568E+07"; ParseNumber reads either
// case of the exponent letter.
std::string RepairSaver::FormatNumber(float value) {
    char buffer[48];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // General form: "1E-05" style exponent, two digits at least.
    const auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        char sign = '+';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
            sign = exponent[0];
            // The sign comes off first so that padding zeros land between it and the digits.
            exponent.erase(0, 1);
        }
        while (exponent.size() < 2) exponent.insert(0, "0");
        text = mantissa + "E" + sign + exponent;
    }
    return text;
}

// The name must not contain ':' or '|', since the reader splits on both.
void RepairSaver::Save(std::string& data, const std::string& name, const tv::Vec3& pos, const tv::Vec3& rot,
                       const tv::Vec3& scale) {
    data += name + ":" + FormatNumber(pos.x) + "," + FormatNumber(pos.y) + "," + FormatNumber(pos.z) + ":" +
            FormatNumber(rot.x) + "," + FormatNumber(rot.y) + "," + FormatNumber(rot.z) + ":" +
            FormatNumber(scale.x) + "," + FormatNumber(scale.y) + "," + FormatNumber(scale.z) + "|\n";
}
