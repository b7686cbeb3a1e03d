#include "game/core/Data.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::vector<DataGroup> Data::mGroups;
std::string Data::mData;
std::string Data::mPathLoad;

namespace {

std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits at every `sep`, dropping empty pieces.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        if (end > start) parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------- DataItem

std::string DataItem::GetName() const { return mData.empty() ? std::string() : mData[0]; }

int DataItem::GetCount() const { return mData.empty() ? 0 : static_cast<int>(mData.size()) - 1; }

std::string DataItem::GetString(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return mData[static_cast<size_t>(index) + 1];
}

int DataItem::GetInt(int index) const { return GetInt(index, 0); }

int DataItem::GetInt(int index, int def) const {
    if (index < 0 || index >= GetCount()) return def;
    const std::string& text = mData[static_cast<size_t>(index) + 1];
    int value = 0;
    if (!Data::ParseInt(text, value)) {
        tv::Log::Warning("Bad whole number in record " + GetName() + ": " + text);
        return 0;
    }
    return value;
}

float DataItem::GetFloat(int index) const {
    if (index < 0 || index >= GetCount()) return 0.0f;
    const std::string& text = mData[static_cast<size_t>(index) + 1];
    float value = 0.0f;
    if (!Data::ParseFloat(text, value)) {
        tv::Log::Warning("Bad number in record " + GetName() + ": " + text);
        return 0.0f;
    }
    return value;
}

bool DataItem::GetBool(int index) const { return GetString(index) == "1"; }

void DataItem::GetValues(std::span<int> values) const {
    for (size_t j = 0; j < values.size(); ++j) values[j] = GetInt(static_cast<int>(j));
}

void DataItem::GetValues(std::vector<std::string>& values) const {
    for (size_t i = 1; i < mData.size(); ++i) values.push_back(mData[i]);
}

// ---------------------------------------------------------------- numbers

std::string Data::FormatInt(int value) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, r.ptr);
}

std::string Data::FormatFloat(float value) {
    if (!std::isfinite(value)) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 7);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

bool Data::ParseInt(std::string_view text, int& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    if (s.empty()) return false;
    int value = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

bool Data::ParseFloat(std::string_view text, float& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 64) return false;
    // Only digits, one decimal point ("." or ","), and an exponent; no grouping.
    std::string buf;
    buf.reserve(s.size());
    int points = 0;
    for (char c : s) {
        if (c == ',' || c == '.') {
            if (++points > 1) return false;
            buf.push_back('.');
        } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-') {
            buf.push_back(c);
        } else {
            return false;
        }
    }
    if (buf.front() == 'e' || buf.front() == 'E' || buf.front() == '+' || buf.front() == '-') return false;
    float value = 0.0f;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

// ---------------------------------------------------------------- UTF-8 / 16-bit units

bool Data::Utf8ToUnits(std::string_view text, std::u16string& out) {
    out.clear();
    out.reserve(text.size());
    bool valid = true;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        uint32_t c = *p;
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++p;
            continue;
        }
        int extra = 0;
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            c &= 0x1F; extra = 1; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F; extra = 2; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07; extra = 3; min = 0x10000;
        }
        bool ok = extra > 0 && end - p > extra;
        for (int i = 1; ok && i <= extra; ++i) {
            const unsigned char b = p[i];
            if ((b & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (b & 0x3F);
        }
        if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // Skip one byte and go on, so one bad byte costs one character.
            valid = false;
            out.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        p += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return valid;
}

std::string Data::UnitsToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// ---------------------------------------------------------------- writing

void Data::Prepare() { mData.clear(); }

void Data::AddGroup(const std::string& name) {
    mData += '|';
    mData += name;
}

void Data::AddData(const std::string& name) {
    mData += '^';
    mData += name;
}

void Data::AddData(const std::string& name, const std::string& value) {
    AddData(name);
    AddValue(value);
}
void Data::AddData(const std::string& name, const char* value) { AddData(name, std::string(value ? value : "")); }

void Data::AddData(const std::string& name, int value) {
    AddData(name);
    AddValue(value);
}

void Data::AddData(const std::string& name, int value1, int value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, int value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, const std::string& value1, int value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}
void Data::AddData(const std::string& name, const char* value1, int value2) {
    AddData(name, std::string(value1 ? value1 : ""), value2);
}

void Data::AddData(const std::string& name, const std::string& value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}
void Data::AddData(const std::string& name, const char* value1, bool value2) {
    AddData(name, std::string(value1 ? value1 : ""), value2);
}

void Data::AddData(const std::string& name, int value1, int value2, int value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}

void Data::AddData(const std::string& name, const std::string& value1, int value2, int value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}
void Data::AddData(const std::string& name, const char* value1, int value2, int value3) {
    AddData(name, std::string(value1 ? value1 : ""), value2, value3);
}

void Data::AddData(const std::string& name, float value) {
    AddData(name);
    mData += ':';
    mData += FormatFloat(value);
}

void Data::AddData(const std::string& name, bool value) {
    AddData(name);
    AddValue(value);
}

void Data::AddData(const std::string& name, bool value1, bool value2) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
}

void Data::AddData(const std::string& name, bool value1, bool value2, bool value3) {
    AddData(name);
    AddValue(value1);
    AddValue(value2);
    AddValue(value3);
}

void Data::AddData(const std::string& name, std::span<const int> values) {
    AddData(name);
    for (int v : values) AddValue(v);
}

void Data::AddData(const std::string& name, const std::vector<std::string>& values) {
    AddData(name);
    for (const auto& v : values) AddValue(v);
}

void Data::AddValue(int value) {
    mData += ':';
    mData += FormatInt(value);
}

void Data::AddValue(int value1, int value2) {
    AddValue(value1);
    AddValue(value2);
}

void Data::AddValue(bool value) {
    mData += ':';
    mData += value ? '1' : '0';
}

void Data::AddValue(const std::string& value) {
    mData += ':';
    mData += value;
}
void Data::AddValue(const char* value) { AddValue(std::string(value ? value : "")); }

// ---------------------------------------------------------------- scramble

void Data::Code() { Code(tv::Random::Range(kKeyMin, kKeyMax + 1)); }

void Data::Code(int key) {
    if (key < kKeyMin || key > kKeyMax) {
        tv::Log::Error("Bad scramble key, drawing another: " + std::to_string(key));
        key = tv::Random::Range(kKeyMin, kKeyMax + 1);
    }
    std::u16string units;
    if (!Utf8ToUnits(mData, units)) tv::Log::Warning("Save text is not valid UTF-8; bad bytes replaced");
    const auto k = static_cast<char16_t>(key);
    std::u16string out;
    out.reserve(units.size() + 1);
    out.push_back(k);
    for (char16_t c : units) out.push_back(static_cast<char16_t>(c ^ k));
    mData = UnitsToUtf8(out);
}

bool Data::Decode() {
    if (mData.empty()) return true;
    std::u16string units;
    if (!Utf8ToUnits(mData, units)) {
        tv::Log::Error("Save file is not valid text");
        mData.clear();
        return false;
    }
    const char16_t k = units[0];
    if (k < kKeyMin || k > kKeyMax) {
        tv::Log::Error("Save file has no valid key");
        mData.clear();
        return false;
    }
    for (char16_t& c : units) c = static_cast<char16_t>(c ^ k);
    mData = UnitsToUtf8(std::u16string_view(units).substr(1));
    return true;
}

// ---------------------------------------------------------------- files

std::string Data::GetPath() {
    // Read every time: the runner's --data-dir and the tests set the folder after start.
    mPathLoad = tv::Application::persistentDataPath;
    if (mPathLoad.empty()) mPathLoad = "./";
    if (mPathLoad.back() != '/') mPathLoad += '/';
    return mPathLoad;
}

bool Data::FileExists(const std::string& filename) { return tv::Files::Exists(GetPath() + filename); }

bool Data::Save(const std::string& filename) {
    AddGroup("X");
    Code();
    const std::string path = GetPath() + filename;
    if (!tv::Files::WriteAtomic(path, mData)) {
        tv::Log::Error("Save failed: " + filename);
        return false;
    }
    return true;
}

bool Data::Load(const std::string& filename) {
    Prepare();
    mGroups.clear();
    const std::string path = GetPath() + filename;
    if (!tv::Files::Exists(path)) return false;
    auto bytes = tv::Files::ReadAll(path);
    if (!bytes) {
        tv::Log::Error("Load failed, read error: " + filename);
        return false;
    }
    mData = std::move(*bytes);
    if (!Decode()) {
        tv::Log::Error("Load failed, damaged file read as missing: " + filename);
        return false;
    }
    for (std::string_view piece : Split(mData, '|')) {
        auto parts = Split(piece, '^');
        if (parts.empty()) continue;
        DataGroup group;
        group.mName = std::string(parts[0]);
        for (size_t i = 1; i < parts.size(); ++i) {
            auto values = Split(parts[i], ':');
            if (values.empty()) continue;
            DataItem item;
            item.mData.reserve(values.size());
            for (auto v : values) item.mData.emplace_back(v);
            group.mItems.push_back(std::move(item));
        }
        mGroups.push_back(std::move(group));
    }
    return true;
}
