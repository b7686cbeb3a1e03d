// The save-record reader: unscramble, decode, split into groups and records, the typed getters,
// and the writer on the same records.
#include <array>
#include <climits>
#include <cmath>

#include "FuzzSupport.h"
#include "game/core/Data.h"

namespace {

using fuzz::Check;

// Flattens groups to one text, so two lists can be compared at once and printed when they differ.
// A group A with the record b holding 1 and 2 gives "|A^b:1:2".
std::string Shape(const std::vector<DataGroup>& groups) {
    std::string s;
    for (const auto& g : groups) {
        s += "|" + g.mName;
        for (const auto& item : g.mItems) {
            s += "^";
            for (size_t i = 0; i < item.mData.size(); ++i) s += (i ? ":" : "") + item.mData[i];
        }
    }
    return s;
}

// Holds the typed getters of one record to each other: the text from GetString is the reference,
// and the int, float and bool reads must agree with it.
void CheckGetters(const DataItem& item) {
    const int count = item.GetCount();
    Check(count == static_cast<int>(item.mData.size()) - 1, "count leaves out the name");
    Check(!item.GetName().empty(), "a record read has a name");
    // Runs one index past each end. With two values i takes -1, 0, 1 and 2, and the first and last
    // of these must read as absent.
    for (int i = -1; i <= count; ++i) {
        const bool present = i >= 0 && i < count;
        const std::string text = item.GetString(i);
        Check(present || text.empty(), "an absent value reads empty");
        Check(present || item.GetInt(i, 77) == 77, "an absent whole number reads as the default");
        Check(present || item.GetFloat(i) == 0.0f, "an absent number reads 0");
        Check(item.GetBool(i) == (text == "1"), "true is exactly \"1\"");
        int v = 0;
        if (Data::ParseInt(text, v)) {
            Check(item.GetInt(i) == v, "a whole number reads as parsed");
            int again = 0;
            Check(Data::ParseInt(Data::FormatInt(v), again) && again == v, "a whole number is written back the same");
            int ranged = 0;
            Check(Data::ReadInt(item, i, INT_MIN, INT_MAX, ranged) && ranged == v, "a checked whole number reads the same");
            // The range holds the single number just below v, so v = 5 is tried against 4..4 and
            // must be refused. INT_MIN has no lower neighbour and v - 1 would overflow, so there
            // the range is v itself and the last condition lets the check pass.
            Check(!Data::ReadInt(item, i, v == INT_MIN ? v : v - 1, v == INT_MIN ? v : v - 1, ranged) || v == INT_MIN,
                  "a checked whole number outside its range fails");
        } else {
            // The default stands in for an absent value only. A present text that is no whole
            // number reads 0, even though 5 is passed as the default.
            Check(item.GetInt(i, 5) == (present ? 0 : 5), "a malformed whole number reads 0");
        }
        float f = 0.0f;
        if (Data::ParseFloat(text, f)) {
            Check(std::isfinite(f), "a number read is finite");
            Check(item.GetFloat(i) == f, "a number reads as parsed");
            const std::string written = Data::FormatFloat(f);
            float again = 0.0f;
            // Formatting may drop digits, so the second number is not compared with f. What has to
            // be stable is the text: formatting, parsing and formatting again must give the same
            // characters.
            Check(Data::ParseFloat(written, again) && Data::FormatFloat(again) == written,
                  "a number is written back the same", text + " -> " + written);
        } else {
            Check(item.GetFloat(i) == 0.0f, "a malformed number reads 0");
        }
    }
    std::array<int, 6> ints{};
    item.GetValues(ints);
    // A record with fewer than six values leaves positions past its end, and these must be filled
    // with what GetInt answers for an absent index.
    for (int i = 0; i < 6; ++i) Check(ints[static_cast<size_t>(i)] == item.GetInt(i), "the span reads each value");
    std::vector<std::string> texts{"kept"};
    item.GetValues(texts);
    // The "kept" entry takes the place that the name has in mData, so the sizes match: a name and
    // two values make 3, and so do "kept" and two values.
    Check(texts.size() == item.mData.size() && texts[0] == "kept", "the list is appended to");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::Clear();
    fuzz::Write("Fuzz.dat", fuzz::Bytes(data, size));
    // The result is not looked at, since the input may be refused. The checks run on whatever
    // groups the load leaves.
    Data::Load("Fuzz.dat");
    // A copy is needed because loading Copy.dat further down replaces Data::mGroups, and the
    // original groups are still compared after that.
    const std::vector<DataGroup> groups = Data::mGroups;
    for (const auto& g : groups) {
        Check(!g.mName.empty(), "a group read has a name");
        for (const auto& item : g.mItems) CheckGetters(item);
    }

    // What was read, written again, reads back the same and undamaged.
    Data::Prepare();
    // The group comes first and its records after it. GetValues leaves out the name, so AddData
    // gets it separately.
    for (const auto& g : groups) {
        Data::AddGroup(g.mName);
        for (const auto& item : g.mItems) {
            std::vector<std::string> values;
            item.GetValues(values);
            Data::AddData(item.GetName(), values);
        }
    }
    // Taken before Save, with the closing group X that the saved text is expected to end in. The
    // same empty group is added to the expected records below.
    const std::string plain = Data::mData + "|X";
    Check(Data::Save("Copy.dat"), "the copy is written");
    Check(Data::Load("Copy.dat"), "the copy is read");
    Check(!Data::IsDamaged("Copy.dat"), "the copy reads undamaged", plain);
    Check(Data::mData == plain, "the copy's text comes back", plain + "\n" + Data::mData);
    std::vector<DataGroup> expected = groups;
    expected.push_back(DataGroup{"X", {}});
    Check(Shape(Data::mGroups) == Shape(expected), "the copy's records come back",
          Shape(expected) + "\n" + Shape(Data::mGroups));

    // Every key scrambles and unscrambles the text.
    const int key = Data::kKeyMin + (size ? data[0] * 3 + (size > 1 ? data[1] : 0) : 0) % (Data::kKeyMax - Data::kKeyMin + 1);
    Data::mData = plain;
    // The key is kKeyMin plus an offset from the first two input bytes, wrapped to the number of
    // keys: bytes 10 and 4 give 10 * 3 + 4 = 34 before wrapping. Code and Decode both work on
    // Data::mData in place, and Decode is not handed the key.
    Data::Code(key);
    Check(Data::Decode(), "a scrambled text decodes");
    Check(Data::mData == plain, "a scrambled text comes back", plain);
    return 0;
}
