#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// Whole-file access. Reads and writes are binary; writes go to a temporary file that is flushed
// to disk and then renamed over the target, so a crash never leaves half a file.
class Files {
public:
    // Far above any file the game reads, save or asset.
    static constexpr size_t kMaxRead = size_t{64} << 20;

    // Only a regular file of at most kMaxRead bytes is read; anything else (a folder, a FIFO, a
    // device, a link to one) is refused at once with a log line.
    static std::optional<std::string> ReadAll(const std::string& path);
    // The first `max` bytes (all of a shorter file).
    static std::optional<std::string> ReadPrefix(const std::string& path, size_t max);
    static bool WriteAtomic(const std::string& path, const std::string& bytes);
    static bool Append(const std::string& path, const std::string& bytes);
    // A regular file is at the path.
    static bool Exists(const std::string& path);
    // Anything at all is at the path (a file, a folder, a link, even a broken one).
    static bool Present(const std::string& path);
    static bool Remove(const std::string& path);
    static bool MakeDirs(const std::string& path);
    // Keeps a copy of the file as PATH.damaged; earlier copies move to PATH.2.damaged .. PATH.<keep>.damaged,
    // the oldest beyond that is dropped.
    static bool KeepAside(const std::string& path, int keep);
    static std::string AsideName(const std::string& path, int index);

    // Writes `bytes` to the temporary file of `path` and flushes it; the target is not touched.
    static bool WriteTemporary(const std::string& path, const std::string& bytes, std::string& tmp);
    static bool FlushFolder(const std::string& folder);
};

// Several files that land together: each Write goes to its own temporary file, flushed at once;
// Commit renames them all, then flushes their folders. A set that is never committed, or one whose
// writes did not all succeed, leaves every target as it was.
//
// A set made for a folder holds files of that folder only, and is all-or-nothing even when the
// process is killed between its renames: Commit first records the set's names in the folder's
// journal, and Recover, run once at the next start, puts the rest of such a set in place.
class FileSet {
public:
    static constexpr const char* kJournal = "Save.set";

    FileSet() = default;
    explicit FileSet(std::string folder);
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;
    ~FileSet();

    bool Write(const std::string& path, const std::string& bytes);
    bool Commit();
    void Abort();
    bool Empty() const { return mStaged.empty(); }

    // Finishes a set of the folder whose commit was cut short, then removes every temporary file
    // left there by a write that never landed. Both are logged; returns the files put in place.
    static int Recover(const std::string& folder);

    // Tests stand in for a kill here: called once the journal is written (0), then after each
    // rename of a commit with the count done.
    static std::function<void(size_t)> afterRename;

private:
    std::vector<std::pair<std::string, std::string>> mStaged; // temporary, target
    std::string mFolder;
    bool mFailed = false;
};

} // namespace tv
