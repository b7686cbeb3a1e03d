#pragma once
#include <string>
#include <vector>

namespace tv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Lines go to stderr (unless silenced) and to the log file when one is set.
// Tests capture lines to check what the game reported.
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static bool SetFile(const std::string& path);
    // A line could not be written to the log file (said once on stderr).
    static bool FileFailed();
    static void SetEcho(bool echo);

    static void BeginCapture();
    static std::vector<LogLine> EndCapture();
    static const std::vector<LogLine>& Captured();
    // Number of captured lines that contain the text.
    static int CountCaptured(const std::string& needle);
};

} // namespace tv
