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
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace fs = std::filesystem;

namespace {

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
std::optional<std::string> ReadUpTo(const std::string& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One read of the whole file when its size is known (one byte more sees the end); a short start
    // needs no size.
    struct stat st {};
    const size_t expected =
        limit > 4096 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
    std::string out(std::min(limit, std::max<size_t>(expected + 1, 4096)), '\0');
    size_t done = 0;
    while (done < limit) {
        if (done == out.size()) out.resize(std::min(limit, out.size() * 2));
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
    out.resize(done);
    return out;
}
} // namespace

std::optional<std::string> Files::ReadAll(const std::string& path) { return ReadUpTo(path, SIZE_MAX); }

std::optional<std::string> Files::ReadPrefix(const std::string& path, size_t max) { return ReadUpTo(path, max); }

bool Files::WriteTemporary(const std::string& path, const std::string& bytes, std::string& tmp) {
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Write failed (open): " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = WriteAllAndSync(fd, bytes);
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        Log::Error("Write failed: " + path + ": " + std::strerror(ok ? errno : err));
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Files::FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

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
    for (int i = keep - 1; i >= 1; --i) {
        const std::string from = AsideName(path, i);
        if (Present(from)) fs::rename(from, AsideName(path, i + 1), ec);
    }
    // A second name for the same bytes: the file itself stays until its replacement lands.
    const std::string aside = AsideName(path, 1);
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

FileSet::~FileSet() { Abort(); }

bool FileSet::Write(const std::string& path, const std::string& bytes) {
    for (const auto& staged : mStaged) {
        if (staged.second == path) {
            // The later write of one file wins; its temporary is the same.
            std::string tmp;
            if (!Files::WriteTemporary(path, bytes, tmp)) mFailed = true;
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
    bool ok = true;
    std::set<std::string> folders;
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
    }
    mStaged.clear();
    for (const auto& folder : folders) Files::FlushFolder(folder);
    return ok;
}

} // namespace tv
