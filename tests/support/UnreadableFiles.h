#pragma once
// Things at a file's path that no reader may read or write over: each maker puts one there and
// says whether it could (no permission means nothing to root).
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvtest {

struct Unreadable {
    const char* what;
    bool (*make)(const std::string& path);
};

// `big` is one byte more than a reader takes.
template <size_t big>
const std::vector<Unreadable>& UnreadableFiles() {
    static const std::vector<Unreadable> kinds = {
        {"no permission",
         [](const std::string& p) {
             if (::geteuid() == 0) return false; // root reads everything
             std::ofstream(p) << "{}";
             return ::chmod(p.c_str(), 0) == 0;
         }},
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"a folder",
         [](const std::string& p) {
             std::error_code ec;
             return std::filesystem::create_directory(p, ec);
         }},
        {"a link to /dev/zero",
         [](const std::string& p) {
             std::error_code ec;
             std::filesystem::create_symlink("/dev/zero", p, ec);
             return !ec;
         }},
        {"a file larger than any reader takes",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary).put('{');
             std::error_code ec;
             std::filesystem::resize_file(p, big, ec); // sparse: no disk taken
             return !ec;
         }},
    };
    return kinds;
}

} // namespace tvtest
