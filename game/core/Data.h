#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One record of a save file: element 0 is the record's name, elements 1.. its values.
class DataItem {
public:
    std::vector<std::string> mData;

    std::string GetName() const;
    // Number of values (not counting the name).
    int GetCount() const;
    // Value `index` (from 0), or "" when absent.
    std::string GetString(int index) const;
    // 0 when absent or not a whole number.
    int GetInt(int index) const;
    // `def` when absent; 0 when present but not a whole number.
    int GetInt(int index, int def) const;
    // 0 when absent or not a number. Reads "." or "," as the decimal point.
    float GetFloat(int index) const;
    // True only for exactly "1".
    bool GetBool(int index) const;
    // Element j of `values` = int value j (0 when absent), for the whole length of `values`.
    void GetValues(std::span<int> values) const;
    // Appends every value, in order; the list is not cleared first.
    void GetValues(std::vector<std::string>& values) const;
};

class DataGroup {
public:
    std::string mName;
    std::vector<DataItem> mItems;
};

// The save-record format shared by every save file:
//   |Group^Record:value:value^Record:value|Group...|X
// scrambled with a per-file key and written to the persistent data folder.
// All state is static and shared: one file is written or read at a time.
class Data {
public:
    // Groups of the file read last.
    static std::vector<DataGroup> mGroups;
    // The text being composed, or the text read last.
    static std::string mData;
    // The persistent data folder used by the last GetPath().
    static std::string mPathLoad;

    // Keys are drawn from this range: never a surrogate, never a byte-order mark, never ASCII.
    static constexpr int kKeyMin = 0x0080;
    static constexpr int kKeyMax = 0x03FF;

    // Writing.
    static void Prepare();
    static void AddGroup(const std::string& name);
    static void AddData(const std::string& name);
    static void AddData(const std::string& name, const std::string& value);
    static void AddData(const std::string& name, const char* value);
    static void AddData(const std::string& name, int value);
    static void AddData(const std::string& name, int value1, int value2);
    static void AddData(const std::string& name, int value1, bool value2);
    static void AddData(const std::string& name, const std::string& value1, int value2);
    static void AddData(const std::string& name, const char* value1, int value2);
    static void AddData(const std::string& name, const std::string& value1, bool value2);
    static void AddData(const std::string& name, const char* value1, bool value2);
    static void AddData(const std::string& name, int value1, int value2, int value3);
    static void AddData(const std::string& name, const std::string& value1, int value2, int value3);
    static void AddData(const std::string& name, const char* value1, int value2, int value3);
    static void AddData(const std::string& name, float value);
    static void AddData(const std::string& name, bool value);
    static void AddData(const std::string& name, bool value1, bool value2);
    static void AddData(const std::string& name, bool value1, bool value2, bool value3);
    static void AddData(const std::string& name, std::span<const int> values);
    static void AddData(const std::string& name, const std::vector<std::string>& values);

    static void AddValue(int value);
    static void AddValue(int value1, int value2);
    static void AddValue(bool value);
    static void AddValue(const std::string& value);
    static void AddValue(const char* value);

    // Appends the closing group, scrambles and writes the file atomically.
    // A failure is logged and returns false; an earlier file of that name stays as it was.
    static bool Save(const std::string& filename);

    // Reading. False when the file is missing, unreadable or not a save file (the last two
    // are logged); mGroups is then empty.
    static bool Load(const std::string& filename);
    static bool FileExists(const std::string& filename);
    // The persistent data folder, ending with "/".
    static std::string GetPath();

    // Scramble and unscramble of mData (UTF-8 outside, 16-bit units inside).
    static void Code();
    static void Code(int key);
    // False (logged) when the text does not start with a valid key or is not valid UTF-8.
    static bool Decode();

    // Value texts, independent of the process locale.
    static std::string FormatInt(int value);
    static std::string FormatFloat(float value);
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseFloat(std::string_view text, float& out);

    // UTF-8 <-> 16-bit units. Utf8ToUnits returns false on malformed input (each bad byte becomes
    // U+FFFD); UnitsToUtf8 writes U+FFFD for a lone surrogate.
    static bool Utf8ToUnits(std::string_view text, std::u16string& out);
    static std::string UnitsToUtf8(std::u16string_view units);
};
