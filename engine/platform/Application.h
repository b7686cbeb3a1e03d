#pragma once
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

    static bool IsMobile() { return platform != PlatformKind::Desktop; }
    static void Quit() { quitRequested = true; }
    // System language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), "en" when unset.
    static std::string DetectSystemLanguage();
};

} // namespace tv
