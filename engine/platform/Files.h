#pragma once
#include <optional>
#include <string>

namespace tv {

// Whole-file access. Reads and writes are binary; writes go to a temporary file that is then
// renamed over the target, so a crash never leaves half a file.
class Files {
public:
    static std::optional<std::string> ReadAll(const std::string& path);
    static bool WriteAtomic(const std::string& path, const std::string& bytes);
    static bool Append(const std::string& path, const std::string& bytes);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
    static bool MakeDirs(const std::string& path);
};

} // namespace tv
