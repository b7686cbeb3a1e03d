/*
 * Reads, writes and sets aside files, and replaces groups of them so that an interrupted save can
 * be finished or dropped later. Replacements go first to a synced temporary beside the target;
 * FileSet collects these and Commit renames them into place. For a set with a folder and several
 * files, Commit first records the names in a journal there, which Recover replays after an
 * interruption. Recover also sweeps leftover temporaries, so it must run while no set has files
 * staged in that folder.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace fs = std::filesystem;

namespace {

// A write may take fewer bytes than asked, so the loop goes on from done; one interrupted by a
// signal (EINTR) is retried. True means that fdatasync succeeded as well.
bool WriteAllAndSync(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::fdatasync(fd) == 0;
}

std::string FolderOf(const std::string& path) {
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

} // namespace

namespace {
std::optional<std::string> ReadUpTo(const std::string& path, size_t limit, bool whole) {
    // Without blocking: a FIFO at the path would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error("Not read, not a regular file: " + path);
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (whole && size > Files::kMaxRead) {
        Log::Error("Not read, larger than " + std::to_string(Files::kMaxRead) + " bytes: " + path);
        ::close(fd);
        return std::nullopt;
    }
    // A file that grows while it is read stops at the bound all the same.
    if (whole) limit = Files::kMaxRead + 1;
    // One read of the whole file when its size is known (one byte more sees the end).
    std::string out(std::min<uint64_t>(limit, std::max<uint64_t>(size + 1, 4096)), '\0');
    size_t done = 0;
    while (done < limit) {
        // The buffer doubles up to limit. A 10000-byte file read whole starts with 10001 bytes:
        // the first read can fill 10000 and the next returns 0, which ends the loop without
        // growing. A file that reports size 0 starts with 4096, or limit if that is less.
        if (done == out.size()) out.resize(std::min<uint64_t>(limit, static_cast<uint64_t>(out.size()) * 2));
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("Read failed: " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (whole && done > Files::kMaxRead) {
        Log::Error("Not read, larger than " + std::to_string(Files::kMaxRead) + " bytes: " + path);
        return std::nullopt;
    }
    out.resize(done);
    return out;
}
} // namespace

std::optional<std::string> Files::ReadAll(const std::string& path) { return ReadUpTo(path, kMaxRead, true); }

std::optional<std::string> Files::ReadPrefix(const std::string& path, size_t max) { return ReadUpTo(path, max, false); }

bool Files::WriteTemporary(const std::string& path, const std::string& bytes, std::string& tmp) {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary shares the target's folder, so the later rename stays in one file system and
    // replaces the target in one step.
    tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Write failed (open): " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = WriteAllAndSync(fd, bytes);
    // Saved at once, because close may overwrite errno before the message is built.
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        Log::Error("Write failed: " + path + ": " + std::strerror(ok ? errno : err));
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// A rename is recorded in the folder, not in the file, so it is sure to survive a power loss only
// once the folder itself is synced.
bool Files::FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A set of one file needs no journal, since its single rename either happens or does not. If Write
// fails, the set's destructor clears up.
bool Files::WriteAtomic(const std::string& path, const std::string& bytes) {
    FileSet set;
    return set.Write(path, bytes) && set.Commit();
}

bool Files::Append(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        Log::Error("Append failed: " + path);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::Present(const std::string& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    return !ec && fs::exists(status);
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::MakeDirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec;
}

std::string Files::AsideName(const std::string& path, int index) {
    return index <= 1 ? path + ".damaged" : path + "." + std::to_string(index) + ".damaged";
}

bool Files::KeepAside(const std::string& path, int keep) {
    if (keep < 1 || !Exists(path)) return false;
    std::error_code ec;
    fs::remove(AsideName(path, keep), ec);
    // Shifts from the oldest down so that no copy overwrites one not yet moved: with keep 3,
    // ".3.damaged" is dropped, ".2.damaged" becomes ".3.damaged" and ".damaged" becomes
    // ".2.damaged", which leaves the first name free for the hard link.
    for (int i = keep - 1; i >= 1; --i) {
        const std::string from = AsideName(path, i);
        if (Present(from)) fs::rename(from, AsideName(path, i + 1), ec);
    }
    // A second name for the same bytes: the file itself stays until its replacement lands.
    const std::string aside = AsideName(path, 1);
    // Both names share the bytes until path is replaced by a rename; writing to it in place, as
    // Append does, would change the kept one too. Where the link fails, a real copy is made.
    fs::create_hard_link(path, aside, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(path, aside, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        Log::Error("Could not keep a copy of " + path + ": " + ec.message());
        return false;
    }
    FlushFolder(FolderOf(path));
    return true;
}

// ---------------------------------------------------------------- FileSet

std::function<void(size_t)> FileSet::afterRename;

namespace {

constexpr std::string_view kJournalHead = "torvane save set";
constexpr std::string_view kJournalEnd = "end";

std::string InFolder(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).lexically_normal().string();
}

// A name the journal may hold: a file of its own folder, nothing more.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The names of a whole journal; nothing for a damaged one.
std::optional<std::vector<std::string>> ParseJournal(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return std::nullopt; // cut short
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The end line shows that nothing was cut off. Head, "a.json", "b.json" and end make four
    // lines and two names. The size check comes first because front and back need a list that is
    // not empty.
    if (lines.size() < 2 || lines.front() != kJournalHead || lines.back() != kJournalEnd) return std::nullopt;
    std::vector<std::string> names(lines.begin() + 1, lines.end() - 1);
    for (const auto& name : names)
        if (!PlainName(name)) return std::nullopt;
    return names;
}

} // namespace

FileSet::FileSet(std::string folder) : mFolder(std::move(folder)) {}

FileSet::~FileSet() { Abort(); }

bool FileSet::Write(const std::string& path, const std::string& bytes) {
    // The journal keeps bare file names and Recover rebuilds the paths from the folder, so a
    // target must lie directly in it: with folder "saves", "saves/sub/a.json" is compared with
    // "saves/a.json" and refused.
    if (!mFolder.empty() && fs::path(path).lexically_normal() != fs::path(InFolder(mFolder, fs::path(path).filename().string()))) {
        Log::Error("Write failed: " + path + " is outside the folder of its save set " + mFolder);
        mFailed = true;
        return false;
    }
    for (const auto& staged : mStaged) {
        if (staged.second == path) {
            // The later write of one file wins; its temporary is the same.
            std::string tmp;
            if (!Files::WriteTemporary(path, bytes, tmp)) mFailed = true;
            // An earlier failure sticks, so this stays false even when the rewrite succeeds, and
            // Commit will refuse the set.
            return !mFailed;
        }
    }
    std::string tmp;
    if (!Files::WriteTemporary(path, bytes, tmp)) {
        mFailed = true;
        return false;
    }
    mStaged.emplace_back(tmp, path);
    return true;
}

// Removes only temporaries, so the targets stay as they were. After Commit the list is empty and
// the destructor's call finds nothing to remove.
void FileSet::Abort() {
    std::error_code ec;
    for (const auto& staged : mStaged) fs::remove(staged.first, ec);
    mStaged.clear();
    mFailed = false;
}

bool FileSet::Commit() {
    if (mFailed) {
        Log::Error("Save set not written: one of its files failed");
        Abort();
        return false;
    }
    // The journal is the point of no return: once it is on disk the set lands whole.
    const bool journal = !mFolder.empty() && mStaged.size() > 1;
    const std::string journalPath = journal ? InFolder(mFolder, kJournal) : std::string();
    if (journal) {
        std::string text(kJournalHead);
        text += '\n';
        for (const auto& staged : mStaged) text += fs::path(staged.second).filename().string() + '\n';
        text += kJournalEnd;
        text += '\n';
        std::string tmp;
        std::error_code ec;
        // Write has already synced the temporaries, so the journal names only files whose bytes
        // were flushed. It is itself renamed into place, so it does not appear half written, and
        // the folder flush comes before the first target changes. The comma expression runs the
        // rename and then tests ec.
        if (!Files::WriteTemporary(journalPath, text, tmp) || (fs::rename(tmp, journalPath, ec), ec) ||
            !Files::FlushFolder(mFolder)) {
            Log::Error("Save set not written: its journal cannot be written in " + mFolder);
            fs::remove(tmp, ec);
            fs::remove(journalPath, ec);
            Abort();
            return false;
        }
        // The hook gets 0 for the journal, then 1, 2 and so on after each target that was renamed.
        if (afterRename) afterRename(0);
    }
    bool ok = true;
    std::set<std::string> folders;
    size_t done = 0;
    for (const auto& [tmp, target] : mStaged) {
        std::error_code ec;
        fs::rename(tmp, target, ec);
        if (ec) {
            Log::Error("Write failed (rename): " + target + ": " + ec.message());
            fs::remove(tmp, ec);
            ok = false;
            continue;
        }
        folders.insert(FolderOf(target));
        if (afterRename) afterRename(++done);
    }
    mStaged.clear();
    // The renames are flushed before the journal goes: otherwise a power loss could undo a rename
    // with nothing left to finish it.
    for (const auto& folder : folders) Files::FlushFolder(folder);
    if (journal) {
        std::error_code ec;
        fs::remove(journalPath, ec);
        Files::FlushFolder(mFolder);
    }
    return ok;
}

int FileSet::Recover(const std::string& folder) {
    std::error_code ec;
    int finished = 0;
    const std::string journalPath = InFolder(folder, kJournal);
    if (Files::Present(journalPath)) {
        const auto text = Files::ReadAll(journalPath);
        const auto names = text ? ParseJournal(*text) : std::nullopt;
        if (!names) {
            Log::Error("Save journal " + journalPath + " is damaged: the save it records is dropped");
        } else {
            for (const auto& name : *names) {
                const std::string target = InFolder(folder, name);
                const std::string tmp = target + ".tmp";
                // Lets the replay be repeated: if "a.json" was renamed before the stop and
                // "b.json" was not, only "b.json.tmp" is still there, so one file is moved and
                // counted.
                if (!Files::Exists(tmp)) continue; // put in place before the interruption
                fs::rename(tmp, target, ec);
                if (ec) Log::Error("Could not finish the interrupted save of " + target + ": " + ec.message());
                else ++finished;
            }
            Files::FlushFolder(folder);
            Log::Warning("The last save was interrupted; " + std::to_string(finished) + " of its " +
                         std::to_string(names->size()) + " files put in place, so the files are of that save");
        }
        fs::remove(journalPath, ec);
        Files::FlushFolder(folder);
    }
    int removed = 0;
    // Runs after the journal is handled, since until then the temporaries it lists are still
    // needed. A folder that cannot be opened sets ec and ends the loop at once. Links and folders
    // ending in ".tmp" are left alone.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code sec;
        if (p.extension() == ".tmp" && it->symlink_status(sec).type() == fs::file_type::regular && fs::remove(p, sec))
            ++removed;
    }
    if (removed > 0)
        Log::Warning("Removed " + std::to_string(removed) + " temporary file(s) of a save that never landed in " + folder);
    return finished;
}

} // namespace tv
