#pragma once
// Runs the real executable and reads what it leaves behind.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace e2e {

// A data folder of the running test's own, removed when the test ends.
inline std::string TempDir(const std::string& tag) { return tvtest::TestTempDir(tag); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct RunResult {
    int code = -1;
    std::string log;
};

// Runs torvane with arguments; the log goes to DIR/run.log.
inline RunResult Run(const std::string& dir, const std::string& args) {
    const std::string log = dir + "/run.log";
    const std::string cmd = std::string(TORVANE_BINARY) + " --data-dir " + dir + " --log " + log + " " + args +
                            " >" + dir + "/stdout.txt 2>&1";
    int rc = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.log = ReadFile(log);
    return r;
}

inline std::string Script(const std::string& dir, const std::string& text) {
    const std::string p = dir + "/script.txt";
    WriteFile(p, text);
    return p;
}

// Save files: the text as 16-bit units, each XOR the key in the first unit, written as UTF-8.
inline std::u16string Utf8To16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int n;
        if (c < 0x80) cp = c, n = 1;
        else if ((c >> 5) == 6) cp = c & 0x1f, n = 2;
        else if ((c >> 4) == 14) cp = c & 0x0f, n = 3;
        else cp = c & 0x07, n = 4;
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3ff));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

inline std::string Utf16To8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 0x3f));
        else if (cp < 0x10000)
            out += static_cast<char>(0xE0 | (cp >> 12)), out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f)),
                out += static_cast<char>(0x80 | (cp & 0x3f));
        else
            out += static_cast<char>(0xF0 | (cp >> 18)), out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f)),
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f)), out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

inline std::string Encode(const std::string& plain, char16_t key = 0x0123) {
    std::u16string u = Utf8To16(plain);
    std::u16string out(1, key);
    for (char16_t c : u) out += static_cast<char16_t>(c ^ key);
    return Utf16To8(out);
}

// A player past the first-run tutorial with every licence, at level 20.
// One master task far from done and no offer for six minutes: no task pop-up interrupts a run.
inline void WriteQuietTasks(const std::string& dir) {
    WriteFile(dir + "/Tasks.dat", Encode("|Tasks^ML:0:0:0:1000|Data^Time:360|X"));
}

inline void WritePlayerSaves(const std::string& dir, int cash, int coins) {
    const std::string main = "|Main^Cash:" + std::to_string(cash) + ":" + std::to_string(coins) +
                             "^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                             "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                             "|Options^Music:0.35^Sound:0.6^Quality:1|X";
    WriteFile(dir + "/Main.dat", Encode(main));
    WriteFile(dir + "/Career.dat", Encode("|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X"));
    WriteQuietTasks(dir);
}

inline std::string Decode(const std::string& file) {
    std::u16string u = Utf8To16(file);
    if (u.empty()) return {};
    char16_t key = u[0];
    std::u16string out;
    for (size_t i = 1; i < u.size(); ++i) out += static_cast<char16_t>(u[i] ^ key);
    return Utf16To8(out);
}

inline nlohmann::json ReadJson(const std::string& path) {
    return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

namespace detail {
inline std::string TextEndingIn(const nlohmann::json& node, const std::string& path, const std::string& suffix) {
    const std::string here = path + "/" + node.value("name", "");
    if (here.size() >= suffix.size() && here.compare(here.size() - suffix.size(), suffix.size(), suffix) == 0)
        return node.value("text", "");
    if (node.contains("children"))
        for (const auto& c : node["children"]) {
            std::string t = TextEndingIn(c, here, suffix);
            if (!t.empty()) return t;
        }
    return {};
}
} // namespace detail

// The text of the first node of a dump's scene whose path ends in `suffix`; "" when none.
inline std::string DumpedText(const nlohmann::json& dump, const std::string& suffix) {
    for (const auto& root : dump["scene"]) {
        std::string t = detail::TextEndingIn(root, "", suffix);
        if (!t.empty()) return t;
    }
    return {};
}

// One script of steps, each followed by a dump DIR/TAG<step>.json.
inline std::string Steps(const std::string& dir, const std::string& tag, const std::vector<std::string>& steps) {
    std::string script;
    for (size_t i = 0; i < steps.size(); ++i)
        script += steps[i] + "\ndump " + dir + "/" + tag + std::to_string(i) + ".json\n";
    return script;
}

// The top-level keys a dump lacks (absent or null), ", "-separated; "" when it has them all. A run
// whose dump lacks what it plays with fails: it must never pass as skipped.
inline std::string MissingKeys(const nlohmann::json& dump, std::initializer_list<const char*> keys) {
    if (!dump.is_object()) return "the whole dump";
    std::string out;
    for (const char* key : keys) {
        auto it = dump.find(key);
        if (it == dump.end() || it->is_null()) out += (out.empty() ? "" : ", ") + std::string(key);
    }
    return out;
}

// Whether a dump holds the workshop with a bike on the lift.
inline bool HasBike(const nlohmann::json& dump) {
    if (!MissingKeys(dump, {"workshop"}).empty()) return false;
    auto bike = dump["workshop"].find("bike");
    return bike != dump["workshop"].end() && bike->is_object();
}

// Whether the node at "/Root/Child/..." of a dump's scene is there and active.
inline bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
    if (!dump.is_object() || !dump.contains("scene")) return false;
    const nlohmann::json* nodes = &dump["scene"];
    for (size_t at = 1;;) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        const nlohmann::json* node = nullptr;
        if (nodes && nodes->is_array())
            for (const auto& n : *nodes)
                if (n.value("name", "") == name) node = &n;
        if (!node || !node->value("active", false)) return false;
        if (end == path.size()) return true;
        nodes = node->contains("children") ? &(*node)["children"] : nullptr;
        at = end + 1;
    }
}

// A part of the bike on the lift as the workshop dump gives it; "absent" when it is not there.
inline nlohmann::json BikePart(const nlohmann::json& dump, const std::string& name) {
    const nlohmann::json& bike = dump["workshop"]["bike"];
    if (bike.is_object())
        for (const auto& part : bike["parts"])
            if (part["name"] == name) return part;
    return nlohmann::json::object({{"state", "absent"}, {"condition", "absent"}});
}

// A C_1 on the lift with only its carburettor missing: bought and put on (kToTheSettlement), the
// settlement opens.
inline void WriteSettlementJob(const std::string& dir) {
    WritePlayerSaves(dir, 20000, 50);
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:1200^Price:0^Costs:0^New:1"
        "^Time:237.5^Available:640^Services:K1^Unit:C1S2:0:4:4:1:1^UnitsDetached";
    WriteFile(dir + "/Orders.dat", Encode(lift + "|Data^TimeClient:27^TimeAuction:29|X"));
}

inline const char* kToTheSettlement =
    "ping 100\nframes 120\ntap C1_K2_AmorL\nframes 20\ntap PanelQuestion/ButtonOk\nframes 40\n"
    "tap PanelRight/ButtonDetached\nframes 30\ntap PanelDetached/Items/Viewport/Content/C1_S_Gaznik\nframes 30\n"
    "tap PanelMissingChoose/ButtonCash\nframes 30\ntap PanelDetached/Attach\nframes 300\n";

} // namespace e2e
