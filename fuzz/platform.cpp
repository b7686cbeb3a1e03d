// What reaches the game from the platform: the identifiers file and the Java side's answers. Any
// bytes load as settings whose every look answers text; any answers leave the bridge in one of its
// states, its paths as sent, and drop what names no object or no method.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/Scene.h"
#include "engine/platform/Services.h"
#include "game/platform/Bridge.h"

namespace {

std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

bool Known(RankConnectionState s) {
    return s == RankConnectionState::Connecting || s == RankConnectionState::Connected ||
           s == RankConnectionState::Disconnected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    fuzz::Clear();
    const std::string bytes(fuzz::Bytes(data, size));
    // The settings file, then after the first NUL the answers, one a line: object, method, text.
    const size_t cut = bytes.find('\0');
    const std::string settings = bytes.substr(0, cut);
    const std::string answers = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);

    fuzz::Write("Platform.json", settings);
    tv::PlatformServices::LoadSettings(fuzz::Path("Platform.json"));
    const auto parsed = nlohmann::json::parse(settings, nullptr, false);
    for (const char* platform : {"android", "iphone", "common", "desktop"})
        for (const char* key : {"adInterstitial", "achievementPrefix", "pingAddress", "appId"}) {
            const std::string got = tv::PlatformServices::Setting(platform, key);
            std::string want;
            if (parsed.is_object() && parsed.contains(platform) && parsed[platform].is_object() &&
                parsed[platform].contains(key) && parsed[platform][key].is_string())
                want = parsed[platform][key].get<std::string>();
            Check(got == want, "a setting reads as the file holds it", std::string(platform) + "." + key);
            (void)tv::PlatformServices::Setting(platform, "achievements", key);
        }
    tv::PlatformServices::ForgetSettings();

    tv::SceneManager::Reset();
    tv::SceneManager::NewEmptyScene("Main");
    VessaNative::Reset();
    VessaNative::Init();
    std::string lastInternal = VessaNative::mInternalPath;
    for (const std::string& line : Split(answers, '\n')) {
        std::vector<std::string> f = Split(line, '\t');
        if (f.size() < 2) continue;
        tv::JavaAnswer a{f[0], f[1], f.size() > 2 ? f[2] : std::string(), f.size() > 2};
        tv::SceneObject* target = tv::SceneManager::Find(a.object);
        const bool reaches = target && target->GetComponent<VessaNative>();
        tv::JavaSide::Post(a);
        VessaNative::DeliverAnswers();
        Check(Known(VessaNative::mRankConnection), "the connection is one of its states");
        if (reaches && a.method == "onInternalPath" && a.hasText) lastInternal = a.text;
    }
    Check(VessaNative::mInternalPath == lastInternal, "the internal path is the last one sent", lastInternal);
    VessaNative::Reset();
    tv::SceneManager::Reset();
    return 0;
}
