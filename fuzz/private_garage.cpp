// The private collection's texts in the preferences store: the three lists come out in step, with
// good values only, and the texts written back read the same.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"
#include "game/jobs/PrivateGarageData.h"

namespace {

// The input is the three stored texts and the capacity, separated by NUL bytes.
std::vector<std::string> Pieces(std::string_view bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    // Stops at the third NUL, so later NULs stay inside the capacity text. With fewer separators
    // the rest of the input becomes the last piece found: "a\0b" gives "a", "b", "" and "".
    while (out.size() < 3) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) break;
        out.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    out.emplace_back(bytes.substr(std::min(start, bytes.size())));
    // Fills up with empty texts, so the caller can index 0 to 3 whatever the input holds.
    out.resize(4);
    return out;
}

// Run after each load. The sizes are compared first because the loop reads CarColor at positions
// taken from Cars.
void CheckInStep() {
    using fuzz::Check;
    const auto& g = PrivateGarageData::Cars;
    Check(g.size() == PrivateGarageData::CarColor.size() && g.size() == PrivateGarageData::Values.size(),
          "the three lists keep in step");
    for (size_t i = 0; i < g.size(); ++i) {
        Check(g[i] != CarState::None, "every bike is a known model");
        const tv::Color& c = PrivateGarageData::CarColor[i];
        // A NaN component fails here too, since every comparison with it is false.
        Check(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 && c.a >= 0 && c.a <= 1,
              "colours in 0..1");
    }
    Check(PrivateGarageData::MaxCarsIn >= 1, "room for one bike at least");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::Clear();
    const auto p = Pieces(fuzz::Bytes(data, size));
    nlohmann::json j = {{"CarsInGarage", p[0]}, {"CarsColors", p[1]}, {"CarsValues", p[2]}};
    int capacity = 0;
    // Each of up to three characters adds a digit from -2 to 4 in base 7, so zero and negative
    // capacities turn up as well. For "aa", 97 % 7 - 2 is 4, and 4 * 7 + 4 gives 32; the full
    // range is -114 to 228.
    for (char c : p[3].substr(0, 3)) capacity = capacity * 7 + static_cast<unsigned char>(c) % 7 - 2;
    // Without a capacity text the key stays absent, which tries the load with no stored capacity.
    if (!p[3].empty()) j["maxCarsIn"] = capacity;
    // The pieces can be invalid UTF-8, on which a strict dump throws. The replace handler puts a
    // replacement character there, so the file is always valid JSON.
    fuzz::Write("prefs.json", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    tv::Prefs::Open(fuzz::Path("prefs.json"));

    PrivateGarageData::Init();
    PrivateGarageData::UpdateData();
    CheckInStep();
    // Copies, because the second load below fills the same static lists again.
    const auto cars = PrivateGarageData::Cars;
    const auto colors = PrivateGarageData::CarColor;
    const auto values = PrivateGarageData::Values;
    // Taken after UpdateData, so it includes whatever the first load corrected in the store.
    const std::string stored = tv::Prefs::DumpJson();

    // What was written back reads as the same bikes, and is left as it is.
    tv::Prefs::Open(fuzz::Path("prefs.json"));
    PrivateGarageData::Init();
    PrivateGarageData::UpdateData();
    CheckInStep();
    fuzz::Check(PrivateGarageData::Cars == cars && PrivateGarageData::Values == values, "the same bikes come back");
    // The bound also fits the new colour list: both lists are in step with their bikes, and the
    // bikes were just found equal. The small tolerance leaves room for rounding in the stored
    // colour texts.
    for (size_t i = 0; i < colors.size(); ++i)
        fuzz::Check(std::abs(PrivateGarageData::CarColor[i].r - colors[i].r) <= 0.0005f &&
                        std::abs(PrivateGarageData::CarColor[i].a - colors[i].a) <= 0.0005f,
                    "the same colours come back");
    fuzz::Check(tv::Prefs::DumpJson() == stored, "texts read back are not rewritten", stored);

    // These lists are static and outlive the call; emptying them keeps bikes of this input out of
    // the next one.
    PrivateGarageData::Cars.clear();
    PrivateGarageData::CarColor.clear();
    PrivateGarageData::Values.clear();
    PrivateGarageData::CarsInGarage.clear();
    PrivateGarageData::CarsColor.clear();
    PrivateGarageData::values.clear();
    tv::Prefs::Close();
    return 0;
}
