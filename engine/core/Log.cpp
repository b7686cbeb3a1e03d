/*
 * Sends each line to up to three places: the capture list, stderr and the log file. All of them
 * hang on one shared LogState, which the setters change and Write reads; there is no locking.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace tv {
namespace {
struct LogState {
    bool echo = true;
    bool capturing = false;
    std::vector<LogLine> captured;
    std::unique_ptr<std::ofstream> file;
    bool fileFailed = false;
};
// Created on first use, so logging works during static initialisation too.
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Log::Info(const std::string& t) { Write(LogLevel::Info, t); }
void Log::Warning(const std::string& t) { Write(LogLevel::Warning, t); }
void Log::Error(const std::string& t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    if (s.capturing) s.captured.push_back({level, text});
    if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    if (s.file) {
        *s.file << Prefix(level) << text << '\n';
        // Flushing each line keeps it in the file if the program crashes right after, and brings
        // write errors to light at once.
        s.file->flush();
        // Reported directly on stderr, even with echo off, and once per file: SetFile resets the
        // flag.
        if (!*s.file && !s.fileFailed) {
            s.fileFailed = true;
            std::fprintf(stderr, "[error] the log file cannot be written\n");
        }
    }
}

// Empties an existing file at the path. On failure the previous log file stays in use.
bool Log::SetFile(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    // A first line shows now whether the file takes lines at all.
    if (!*f || !(*f << Prefix(LogLevel::Info) << "Log started\n" << std::flush)) return false;
    State().file = std::move(f);
    State().fileFailed = false;
    return true;
}

bool Log::FileFailed() { return State().fileFailed; }

void Log::SetEcho(bool echo) { State().echo = echo; }

void Log::BeginCapture() {
    State().capturing = true;
    State().captured.clear();
}

std::vector<LogLine> Log::EndCapture() {
    auto& s = State();
    s.capturing = false;
    return std::move(s.captured);
}

const std::vector<LogLine>& Log::Captured() { return State().captured; }

// Counts lines, not occurrences: a line holding the text twice counts once.
int Log::CountCaptured(const std::string& needle) {
    int n = 0;
    for (const auto& l : State().captured)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

} // namespace tv
