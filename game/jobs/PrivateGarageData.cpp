/*
 * Stores the bikes of the private garage as three parallel lists, model, colour and value, in
 * which one index means one bike. Each list exists as a joined text, which goes to Prefs, and as a
 * typed vector, which is read back from that text. Adding a bike extends the texts, Save writes
 * them, and UpdateData splits the stored texts into the vectors again, repairing lists that do not
 * line up. All of this state is static and shared by every caller.
 */
#include "game/jobs/PrivateGarageData.h"
#include "game/core/Helper.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Data.h"

std::string PrivateGarageData::CarsInGarage;
std::string PrivateGarageData::CarsColor;
int PrivateGarageData::currSelectedCar = 0;
std::string PrivateGarageData::values;
int PrivateGarageData::garageType = 0;
int PrivateGarageData::MaxCarsIn = 1;
// A flag for callers: ADDToGarage lowers it when the garage fills up but does not consult it.
bool PrivateGarageData::canAdd = true;
std::vector<int> PrivateGarageData::Values;
std::vector<CarState> PrivateGarageData::Cars;
std::vector<tv::Color> PrivateGarageData::CarColor;
std::function<void()> PrivateGarageData::onGarageFull;
bool PrivateGarageData::mInitialised = false;

namespace {

constexpr tv::Color kRed{1, 0, 0, 1};

// Reads one colour channel. Blanks around the number are cut because from_chars does not skip
// them, and a number below 0 or above 1 is refused.
std::optional<float> ParseReal(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    text.erase(0, first);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The whole text has to be used up: "0.5x" fails, and so does "1e-1", since the fixed format
    // stops at the "e".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0.0f || value > 1.0f) return std::nullopt;
    return value;
}

// to_chars writes a point whatever the locale, so the commas in a colour text only separate
// channels; 0.5 becomes "0.500". A number too long for the buffer becomes "0.000".
std::string Fixed3(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.000");
}

} // namespace

void PrivateGarageData::EnsureInit() {
    if (!mInitialised) Init();
}

void PrivateGarageData::Init() {
    mInitialised = true;
    const int stored = tv::Prefs::GetInt("maxCarsIn", 0);
    // A missing size or one below 1 is stored as 1, so the garage has room for at least one bike.
    if (!tv::Prefs::HasKey("maxCarsIn") || stored < 1) {
        tv::Prefs::SetInt("maxCarsIn", 1);
        MaxCarsIn = 1;
    } else {
        MaxCarsIn = stored;
    }
}

// Red gives "RGBA(1.000, 0.000, 0.000, 1.000)". The commas inside are why the list of colours is
// joined with ";" while the other two use ",". TryParseColor reads this form back.
std::string PrivateGarageData::ColorToString(const tv::Color& color) {
    return "RGBA(" + Fixed3(color.r) + ", " + Fixed3(color.g) + ", " + Fixed3(color.b) + ", " + Fixed3(color.a) + ")";
}

// Extends the texts in memory, which Save then writes whole over the stored ones, so UpdateData
// has to have loaded them before the first add.
void PrivateGarageData::ADDToGarage(CarState type, const tv::Color& color, int Value) {
    EnsureInit();
    const std::string colorText = ColorToString(color);
    tv::Log::Info(ToString(type) + " jest " + colorText + std::to_string(Value));
    // All three texts grow together, with a separator only when a bike is already there; this
    // keeps the indexes aligned.
    if (!CarsInGarage.empty()) {
        CarsInGarage += "," + ToString(type);
        CarsColor += ";" + colorText;
        values += "," + std::to_string(Value);
    } else {
        CarsInGarage += ToString(type);
        CarsColor += colorText;
        values += std::to_string(Value);
    }
    Save();
    // Checked after Save, because Cars is refilled there and now counts the new bike. With
    // MaxCarsIn at 1, the first bike already makes the garage full and calls onGarageFull.
    if (static_cast<int>(Cars.size()) >= MaxCarsIn) {
        canAdd = false;
        if (onGarageFull) onGarageFull();
    }
}

void PrivateGarageData::Save() {
    EnsureInit();
    tv::Prefs::SetString("CarsInGarage", CarsInGarage);
    tv::Prefs::SetString("CarsColors", CarsColor);
    tv::Prefs::SetString("CarsValues", values);
    // Reads the texts straight back, so the vectors match what was stored.
    UpdateData();
}

void PrivateGarageData::UpdateData() {
    EnsureInit();
    // Nothing has been saved yet, so the lists in memory stay as they are.
    if (!tv::Prefs::HasKey("CarsInGarage")) return;
    CarsInGarage = tv::Prefs::GetString("CarsInGarage");
    CarsColor = tv::Prefs::GetString("CarsColors");
    values = tv::Prefs::GetString("CarsValues");
    Cars.clear();
    CarColor.clear();
    Values.clear();

    // An empty text means no bikes, not one bike with an empty name.
    const auto models = CarsInGarage.empty() ? std::vector<std::string>() : Helper::Split(CarsInGarage, ',');
    const auto colors = CarsColor.empty() ? std::vector<std::string>() : Helper::Split(CarsColor, ';');
    const auto amounts = values.empty() ? std::vector<std::string>() : Helper::Split(values, ',');
    tv::Log::Info(values);

    // Entry i of the three texts is one bike: a bike of unknown model is dropped from all three,
    // so a bike added later lines up with its own colour and value; a bad colour or value of a
    // known bike reads as red or 0, the bike is kept.
    for (std::size_t i = 0; i < models.size(); ++i) {
        bool good = true;
        const CarState car = CarStateFromName(models[i]);
        if (car == CarState::None) {
            tv::Log::Warning("Private garage: unknown bike \"" + models[i] + "\" dropped");
            good = false;
        }
        tv::Color color = kRed;
        if (i < colors.size()) {
            if (auto parsed = TryParseColor(colors[i])) color = *parsed;
            else tv::Log::Warning("Private garage: bad colour \"" + colors[i] + "\" of bike " + models[i] + ", read as red");
        } else {
            tv::Log::Warning("Private garage: missing colour of bike " + models[i] + ", read as red");
        }
        int value = 0;
        if (i < amounts.size()) {
            if (!Data::ParseInt(amounts[i], value)) {
                tv::Log::Warning("Private garage: bad value \"" + amounts[i] + "\" of bike " + models[i] + ", read as 0");
                // Set again so that 0 holds whatever the failed parse left in the variable.
                value = 0;
            }
        } else {
            tv::Log::Warning("Private garage: missing value of bike " + models[i] + ", read as 0");
        }
        if (!good) continue;
        Cars.push_back(car);
        CarColor.push_back(color);
        Values.push_back(value);
    }

    // The texts are built anew from the accepted bikes and compared with the stored ones. A
    // difference in form counts as well: "RGBA(1,0,0,1)" is a good colour but comes back with
    // three decimals, so it is rewritten.
    std::string modelsText, colorsText, valuesText;
    for (std::size_t i = 0; i < Cars.size(); ++i) {
        if (i > 0) {
            modelsText += ',';
            colorsText += ';';
            valuesText += ',';
        }
        modelsText += ToString(Cars[i]);
        colorsText += ColorToString(CarColor[i]);
        valuesText += std::to_string(Values[i]);
    }
    if (modelsText == CarsInGarage && colorsText == CarsColor && valuesText == values) return;
    tv::Log::Warning("Private garage: stored lists repaired to " + std::to_string(Cars.size()) + " aligned entries");
    tv::Prefs::MarkDamaged("private garage lists repaired");
    CarsInGarage = modelsText;
    CarsColor = colorsText;
    values = valuesText;
    // Written here directly, since Save would call this function again.
    tv::Prefs::SetString("CarsInGarage", CarsInGarage);
    tv::Prefs::SetString("CarsColors", CarsColor);
    tv::Prefs::SetString("CarsValues", values);
}

std::optional<tv::Color> PrivateGarageData::TryParseColor(const std::string& col) {
    const auto pieces = Helper::Split(col, ',');
    // The standard form splits into "RGBA(1.000", " 0.000", " 0.000" and " 1.000)", so the first
    // channel starts after the "(" and the last ends before the ")". Text outside the brackets is
    // not checked.
    if (pieces.size() != 4) return std::nullopt;
    const auto open = pieces[0].find('(');
    const auto close = pieces[3].find(')');
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    auto r = ParseReal(pieces[0].substr(open + 1));
    auto g = ParseReal(pieces[1]);
    auto b = ParseReal(pieces[2]);
    auto a = ParseReal(pieces[3].substr(0, close));
    if (!r || !g || !b || !a) return std::nullopt;
    return tv::Color(*r, *g, *b, *a);
}

// For callers that need a colour in any case; TryParseColor lets them tell a bad text from a real
// red.
tv::Color PrivateGarageData::ParseColor(const std::string& col) {
    if (auto color = TryParseColor(col)) return *color;
    tv::Log::Warning("Private garage: bad colour \"" + col + "\", read as red");
    return kRed;
}

void PrivateGarageData::REMOVE(int ID) {
    canAdd = true;
    Save();
}
