#pragma once
#include <string>

namespace tv {

// The key-value preferences store: ints, floats and texts in one JSON file in the data folder,
// one entry a line, written at once on every change. A damaged file gives every entry that can
// still be read and is kept aside as FILE.damaged; a file that is there but cannot be read is
// never written over.
class Prefs {
public:
    // Points the store at a file and reads it; a missing file gives an empty store.
    static void Open(const std::string& path);
    static void Close();
    // For readers of a stored value that had to mend it: the file is kept aside before its next write.
    static void MarkDamaged(const std::string& why);
    // Whether the file did not parse whole when opened (it was then kept aside at once).
    static bool IsDamaged();

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // The whole store as JSON text (for dumps).
    static std::string DumpJson();
};

} // namespace tv
