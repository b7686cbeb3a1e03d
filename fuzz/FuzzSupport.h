#pragma once
// Shared by the fuzz targets: a data folder of the process's own, removed at exit, and checks
// that stop the run with a message (libFuzzer then keeps the input).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void));

namespace fuzz {

inline std::string& Folder() {
    static std::string folder;
    return folder;
}

inline void RemoveFolder() {
    if (Folder().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    Folder().clear();
}

// Makes the data folder (in memory where the machine has /dev/shm) and quiets the log.
inline void Start() {
    if (!Folder().empty()) return;
    tv::Log::SetEcho(false);
    // $TMPDIR when set (fuzz/run puts it in memory), else /dev/shm: every save flushes its files.
    std::error_code ec;
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path base = tmp && *tmp                         ? std::filesystem::path(tmp)
                                 : ::access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm")
                                                                   : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "torvane-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("fuzz: cannot make a data folder");
        std::abort();
    }
    Folder() = pattern + "/";
    tv::Application::persistentDataPath = Folder();
    std::atexit(RemoveFolder);
    __sanitizer_set_death_callback(RemoveFolder);
}

inline std::string Path(const std::string& name) { return Folder() + name; }

inline void Write(const std::string& name, std::string_view bytes) {
    std::FILE* f = std::fopen(Path(name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::perror("fuzz: cannot write");
        std::abort();
    }
    std::fclose(f);
}

inline std::string Read(const std::string& name) { return tv::Files::ReadAll(Path(name)).value_or(""); }

// Removes every file the last input left.
inline void Clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: does not hold: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    RemoveFolder();
    std::abort();
}

inline void Check(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) Fail(what, detail);
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
