#pragma once
#include <functional>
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

    // New keys are drawn from this range: never a surrogate, never a byte-order mark, never ASCII.
    // Reading takes any key that is no surrogate, 0xFEFF or 0xFFFE and gives a text of groups.
    static constexpr int kKeyMin = 0x0080;
    static constexpr int kKeyMax = 0x03FF;
    // Copies of damaged files kept next to them.
    static constexpr int kKeepDamaged = 3;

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

    // Appends the closing group, scrambles and writes the file atomically (inside a save set: to its
    // temporary file, renamed by CommitSet). A failure is logged and returns false; an earlier file
    // of that name stays as it was. A file found damaged when read is first kept aside as
    // "<name>.damaged"; a file that exists but could not be read is never written over.
    static bool Save(const std::string& filename);

    // One save of several files: every Save until CommitSet only writes and flushes its temporary
    // file; CommitSet renames them all, then flushes the folder. Saves outside a set land at once.
    static void BeginSet();
    static bool CommitSet();

    // Saves the whole game state (every save file, where saving is allowed). The scene root installs
    // it; subsystems call SaveGame instead of reaching up to the scene root.
    static std::function<void()> onSaveGame;
    static void SaveGame();

    // Reading. False when the file is missing, unreadable or holds nothing that can be decoded
    // (the last two are logged); mGroups is then empty. A damaged file gives what can be decoded:
    // records touched by bad bytes are dropped with a log line, and the file counts as damaged.
    static bool Load(const std::string& filename);
    // Whether the file was found damaged by its last Load (and not saved since).
    static bool IsDamaged(const std::string& filename);

    // For readers of the file read last. Damaged logs the reason with the file's name and marks
    // the file damaged; Unknown does the same for a group or record name the reader does not know,
    // logged once per file and name (the closing group "X" is known).
    static void Damaged(const std::string& what);
    // Marks the file read last damaged, for a reader that logs in its own words.
    static void MarkDamaged();
    static void UnknownGroup(const DataGroup& group);
    static void UnknownRecord(const DataGroup& group, const DataItem& item);
    // Checked values: false when the value is absent, malformed or outside min..max (the file is
    // then marked damaged and a line logged).
    static bool ReadInt(const DataItem& item, int index, int min, int max, int& out);
    static bool ReadFloat(const DataItem& item, int index, float min, float max, float& out);
    // "0" or "1".
    static bool ReadBool(const DataItem& item, int index, bool& out);
    // False (damaged, logged) when the record does not hold exactly `count` values.
    static bool CheckCount(const DataItem& item, int count);
    static bool FileExists(const std::string& filename);
    // The persistent data folder, ending with "/".
    static std::string GetPath();

    // Scramble and unscramble of mData (UTF-8 outside, 16-bit units inside).
    static void Code();
    static void Code(int key);
    // False (logged) when no key gives a text of groups. Bytes that are not valid UTF-8 and units
    // that no writer produces become U+FFFD, which Load reads as damage.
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
