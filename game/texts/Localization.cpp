/*
 * Holds the texts of one language at a time in a shared array indexed by TranslateState. Prepare
 * resets the array and runs the table code of the chosen language, Store copies a table's entries
 * into their slots, and Get reads a slot and can put numbers in place of its marks. FromCode turns
 * a locale code into a language. The tests and DumpTexts refill the same array, so whatever was
 * prepared last is what Get returns afterwards.
 */
#include "texts/Localization.h"

#include "texts/LocalizationTables.h"
#include "texts/TextTables.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <ostream>

std::array<std::string, Localization::kCount> Localization::mText;
// Get and Store call Reset while this is false, so both work before any language has been
// prepared.
bool Localization::mReady = false;

namespace {

const char* const kMissing = "???";

// The search goes on behind the inserted text, so a replacement that contains the mark is not
// replaced again. The mark must not be empty, as an empty one would match without end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

// Last code point of a UTF-8 text, 0 for an empty one.
char32_t LastCodePoint(const std::string& text) {
    if (text.empty()) return 0;
    // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the first byte
    // of the last character.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + start);
    std::size_t n = text.size() - start;
    if (p[0] < 0x80 || n == 1) return p[0];
    // The first byte tells how many bytes follow and gives the top bits; each later byte adds six.
    // E3 80 82 starts as 3 with two to come, then becomes 0xC0, then 0x3002.
    char32_t cp = 0;
    int extra = 0;
    if ((p[0] & 0xE0) == 0xC0) { cp = p[0] & 0x1F; extra = 1; }
    else if ((p[0] & 0xF0) == 0xE0) { cp = p[0] & 0x0F; extra = 2; }
    else { cp = p[0] & 0x07; extra = 3; }
    // The test against n stops the loop at the end of a text that is cut off inside a character.
    for (int i = 1; i <= extra && static_cast<std::size_t>(i) < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

// Several codes may lead to one language, as "he" and "iw" both give Hebrew.
struct CodeEntry {
    const char* code;
    SystemLanguage language;
};

// Language part of a locale code, by ISO 639 code.
const CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},     {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

struct TableEntry {
    const char* code;
    void (*prepare)();
};

// Includes Italian, Japanese and Russian, for which Localization::Prepare has no case, so their
// tables can be dumped even though Prepare would pick English.
const TableEntry kTables[] = {
    {"en", &LocalizationEnglish::Prepare},  {"pl", &LocalizationPolish::Prepare},
    {"de", &LocalizationGerman::Prepare},   {"fr", &LocalizationFrench::Prepare},
    {"es", &LocalizationSpanish::Prepare},  {"zh", &LocalizationChinese::Prepare},
    {"it", &LocalizationItalian::Prepare},  {"ja", &LocalizationJapanese::Prepare},
    {"ru", &LocalizationRussian::Prepare},
};

}  // namespace

// Accepts either case and both separators. "zh_TW.UTF-8" is lowered, cut to "zh_tw" and split into
// "zh" and "tw", which gives ChineseTraditional. An empty or unknown code gives English.
SystemLanguage FromCode(const std::string& code) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Strip encoding and modifier: "zh_TW.UTF-8", "de_DE@euro".
    if (auto cut = lower.find_first_of(".@"); cut != std::string::npos) lower.resize(cut);
    std::string language = lower;
    std::string region;
    if (auto sep = lower.find_first_of("-_"); sep != std::string::npos) {
        language = lower.substr(0, sep);
        region = lower.substr(sep + 1);
    }
    if (language == "zh") {
        if (region.empty()) return SystemLanguage::Chinese;
        // Only the first separator splits the code, so "zh-Hant-HK" leaves "hant-hk" as region.
        // That is why the script is tested as a prefix; rfind from position 0 can match only at
        // the start.
        if (region.rfind("hant", 0) == 0 || region == "tw" || region == "hk" || region == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    for (const CodeEntry& entry : kCodes)
        if (language == entry.code) return entry.language;
    return SystemLanguage::English;
}

void Localization::Reset() {
    mText.fill(kMissing);
    mText[static_cast<int>(TranslateState::Empty)].clear();
    mReady = true;
}

void Localization::Init() {
    Prepare(FromCode(tv::Application::systemLanguage));
}

void Localization::Prepare(SystemLanguage language) {
    // Without this, slots that the new table lacks would keep the text of the previous language.
    Reset();
    switch (language) {
    // Every Chinese form the device may report reads the Chinese table.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: LocalizationChinese::Prepare(); break;
    case SystemLanguage::French: LocalizationFrench::Prepare(); break;
    case SystemLanguage::German: LocalizationGerman::Prepare(); break;
    case SystemLanguage::Polish: LocalizationPolish::Prepare(); break;
    case SystemLanguage::Spanish: LocalizationSpanish::Prepare(); break;
    default: LocalizationEnglish::Prepare(); break;
    }
}

// Writes over the current texts without clearing them: slots the table does not mention keep their
// content, and an unknown or absent table changes nothing.
void Localization::Store(const char* code) {
    if (!mReady) Reset();
    const TextTables::Table* table = TextTables::Find(code);
    if (table == nullptr || !table->present) return;
    for (std::size_t i = 0; i < table->count; ++i) {
        const TextTables::Entry& entry = table->entries[i];
        // Slot 0 is refused as well as anything from kCount up. A bad entry is logged and skipped,
        // and the rest of the table still loads.
        if (entry.index <= 0 || entry.index >= kCount) {
            tv::Log::Error("Localization: slot out of range in table " + std::string(code) + ": " +
                           std::to_string(entry.index));
            continue;
        }
        // Copies by the stored length, so the text does not depend on a terminating zero.
        mText[entry.index].assign(entry.text, entry.length);
    }
}

std::string Localization::Get(int index) {
    if (index < 0 || index >= kCount) {
        tv::Log::Warning("Localization: text index out of range: " + std::to_string(index));
        return kMissing;
    }
    if (!mReady) Reset();
    return mText[index];
}

std::string Localization::Get(TranslateState translate) {
    return Get(static_cast<int>(translate));
}

// Suits texts with a plain %v. On a text with %v1 and the value 3 it would replace only the "%v"
// and leave "31", so numbered marks need the overload with two values.
std::string Localization::Get(TranslateState translate, int val) {
    return ReplaceAll(Get(translate), "%v", std::to_string(val));
}

std::string Localization::Get(TranslateState translate, int val1, int val2) {
    return ReplaceAll(ReplaceAll(Get(translate), "%v1", std::to_string(val1)), "%v2",
                      std::to_string(val2));
}

std::string Localization::Name(int index) {
    const char* name = TextTables::SlotName(index);
    return name ? name : "";
}

std::string Localization::LanguageName(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::English: return "English";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::German: return "German";
    case SystemLanguage::French: return "French";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Portuguese: return "Portuguese";
    default: return "Language" + std::to_string(static_cast<int>(language));
    }
}

void Localization::Test(SystemLanguage language) {
    Prepare(language);
    const std::string name = LanguageName(language);
    for (int i = 0; i < kCount; ++i) {
        // A slot counts as missing if it still holds the placeholder or is blank; slot 0 is the
        // one allowed to be blank.
        if (mText[i] == kMissing || (mText[i].empty() && i != 0))
            tv::Log::Info(name + " - localization not found: " + Name(i));
    }
}

// Compares how each text ends with the ending of the same slot in baseText, and logs a full stop
// or colon that is missing and a full stop that is extra. An extra colon is not reported.
void Localization::TestEndLine(SystemLanguage language, const std::array<std::string, kCount>& baseText) {
    Prepare(language);
    const std::string name = LanguageName(language);
    // The ideographic full stop and the full-width colon count as equal to the ASCII ones, so
    // Chinese and Japanese punctuation passes.
    constexpr char32_t kFullStop = U'\u3002';
    constexpr char32_t kColon = U'\uFF1A';
    for (int i = 0; i < kCount; ++i) {
        if (mText[i].empty() || baseText[i].empty()) continue;
        char32_t last = LastCodePoint(mText[i]);
        char32_t baseLast = LastCodePoint(baseText[i]);
        bool stop = last == U'.' || last == kFullStop;
        if (baseLast == U'.') {
            if (!stop) tv::Log::Info(name + " not found '.' in: " + Name(i));
        } else if (baseLast == U':') {
            if (last != U':' && last != kColon) tv::Log::Info(name + " not found ':' in: " + Name(i));
        } else if (stop) {
            tv::Log::Info(name + " found '.' in: " + Name(i));
        }
    }
}

// Leaves the array filled by the last language tested, so Prepare has to run again before texts
// are shown to a player.
void Localization::Test() {
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Polish, SystemLanguage::Russian, SystemLanguage::German,
          SystemLanguage::French, SystemLanguage::Spanish, SystemLanguage::Italian, SystemLanguage::Japanese,
          SystemLanguage::Chinese})
        Test(language);
    Prepare(SystemLanguage::Polish);
    // This must be a copy, because each TestEndLine call refills mText with another language.
    const std::array<std::string, kCount> base = mText;
    for (SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::German, SystemLanguage::French,
          SystemLanguage::Spanish, SystemLanguage::Italian, SystemLanguage::Japanese, SystemLanguage::Chinese})
        TestEndLine(language, base);
}

// Writes one JSON object per line and slot, and returns 0, or 2 for a code that is not in kTables.
int DumpTexts(const std::string& code, std::ostream& out) {
    const TableEntry* found = nullptr;
    for (const TableEntry& entry : kTables)
        if (code == entry.code) found = &entry;
    if (found == nullptr) {
        tv::Log::Error("Unknown language code for text dump: " + code);
        return 2;
    }
    // The table function is called directly here, past Localization::Prepare, so the reset that
    // Prepare would do has to be made first.
    Localization::Reset();
    found->prepare();
    for (int i = 0; i < Localization::kCount; ++i) {
        const auto quoted = [](const std::string& text) {
            // The replace handler writes a replacement character for invalid UTF-8, where the
            // default handler would throw and end the dump halfway.
            return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        };
        out << "{\"index\": " << i << ", \"name\": " << quoted(Localization::Name(i))
            << ", \"text\": " << quoted(Localization::mText[i]) << "}\n";
    }
    return 0;
}
