#pragma once
#include <functional>
#include <string>

namespace tv {

enum class PlatformKind { Desktop, Android, IPhone };

// Facts about the running application, set by the runner from the command line.
class Application {
public:
    static PlatformKind platform;
    static bool isEditor;
    static bool isHeadless;      // no GL, no audio device
    static bool isOffscreen;
    static std::string systemLanguage;   // e.g. "en", "pl", "zh-CN", "zh_TW"
    static std::string persistentDataPath; // ends with '/'
    static std::string assetsPath;         // ends with '/'
    static std::string version;
    static bool quitRequested;

    // Opens a web address in the system's browser where there is one (the window runner sets
    // `urlOpener`); every call is logged with the platform calls. Only http and https addresses
    // are opened; false when nothing was opened.
    static bool OpenURL(const std::string& url);
    static std::function<bool(const std::string&)> urlOpener;

    static bool IsMobile() { return platform != PlatformKind::Desktop; }
    static void Quit() { quitRequested = true; }
    // System language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), "en" when unset.
    static std::string DetectSystemLanguage();
};

} // namespace tv
