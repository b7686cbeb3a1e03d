/*
 * Holds the defaults of the process-wide application state, passes web addresses to an installed
 * opener and derives a language code from the environment.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Services.h"

#include <cstdlib>

namespace tv {

PlatformKind Application::platform = PlatformKind::Desktop;
bool Application::isEditor = false;
bool Application::isHeadless = false;
bool Application::isOffscreen = false;
std::string Application::systemLanguage = "en";
std::string Application::persistentDataPath = "./";
std::string Application::assetsPath = TORVANE_ASSETS_DIR "/";
std::string Application::version = "1.0";
bool Application::quitRequested = false;
std::function<bool(const std::string&)> Application::urlOpener;

bool Application::OpenURL(const std::string& url) {
    PlatformServices::Record("Application", "OpenURL", {url});
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // The checks run left to right, so urlOpener is called only when it is set and the address
    // holds no blanks.
    return web && url.find_first_of(" \t\r\n") == std::string::npos && urlOpener && urlOpener(url);
}

std::string Application::DetectSystemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string s(v);
            // Keeps the first entry and drops the encoding: "pl_PL.UTF-8:en" becomes "pl_PL".
            // "C.UTF-8" becomes "C", which names no language, so the next variable is tried.
            if (auto colon = s.find(':'); colon != std::string::npos) s = s.substr(0, colon);
            if (auto dot = s.find('.'); dot != std::string::npos) s = s.substr(0, dot);
            if (s == "C" || s == "POSIX" || s.empty()) continue;
            return s;
        }
    }
    return "en";
}

} // namespace tv
