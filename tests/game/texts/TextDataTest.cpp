/*
 * Checks the text data itself and the developer tools that inspect it. Raw entries are read
 * through TextTables::Find, while finished tables come from DumpTexts or Prepare, which leave them
 * in the shared Localization::mText; TableOf copies that out so two languages can be held side by
 * side. Tests that read the log follow a fixed order: echo off, begin capture, run the check, read
 * the lines, end capture, echo on.
 */
#include "texts/Localization.h"
#include "texts/LocalizationTables.h"
#include "texts/TextTables.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every code whose table must be known to TextTables::Find, whether or not its data is present.
const char* const kCodes[] = {"en", "pl", "de", "fr", "es", "zh", "it", "ja", "ru"};
// The codes a device language can lead to. The others in kCodes have tables of their own, but
// choosing those languages gives English.
const char* const kSelectable[] = {"en", "pl", "de", "fr", "es", "zh"};

int Slot(TranslateState s) { return static_cast<int>(s); }

// The table of a code over fresh defaults, without the language choice.
std::array<std::string, Localization::kCount> TableOf(const std::string& code) {
    // The JSON is thrown away; what counts is the side effect of DumpTexts, which fills mText. A
    // later call for another code overwrites it, hence the copy returned.
    std::ostringstream out;
    EXPECT_EQ(DumpTexts(code, out), 0);
    return Localization::mText;
}

}  // namespace

TEST(TextData, EveryTableStaysInItsSlots) {
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const TextTables::Table* table = TextTables::Find(code);
        ASSERT_NE(table, nullptr);
        // A known code without data is allowed and has nothing to check.
        if (!table->present) continue;
        std::set<int> seen;
        for (std::size_t i = 0; i < table->count; ++i) {
            const TextTables::Entry& e = table->entries[i];
            // Slot 0 is the empty text and must not be stored, so valid entries run from 1 to 477.
            EXPECT_GE(e.index, 1);
            EXPECT_LE(e.index, 477);
            // insert reports false in second when the slot was seen before. A duplicate would
            // otherwise go unnoticed, as one text would simply replace the other.
            EXPECT_TRUE(seen.insert(e.index).second) << "slot stored twice: " << e.index;
            // Built from the stored length rather than up to a terminator, so the whole entry is
            // searched.
            const std::string text(e.text, e.length);
            EXPECT_EQ(text.find('\r'), std::string::npos) << Localization::Name(e.index);
            // Stored texts use only the plain "%v". A lookup with one value would fill "%v1" or
            // "%v2" but leave the digit standing behind the number.
            EXPECT_EQ(text.find("%v1"), std::string::npos) << Localization::Name(e.index);
            EXPECT_EQ(text.find("%v2"), std::string::npos) << Localization::Name(e.index);
        }
        const auto texts = TableOf(code);
        EXPECT_EQ(texts[0], "");
        EXPECT_EQ(texts[Slot(TranslateState::TaskCareerLicence0)], "???");
        // Info is joined from several pieces, and no line break may slip in between them.
        EXPECT_EQ(texts[Slot(TranslateState::Info)].find('\n'), std::string::npos);
    }
    for (const char* code : kSelectable) {
        // Dereferenced without a null check: these codes are all in kCodes, and the loop above
        // ends the test if one of them is not found.
        if (!TextTables::Find(code)->present) continue;
        // Asked only of the selectable tables; the loop above does not require this gap of the
        // remaining codes.
        EXPECT_EQ(TableOf(code)[Slot(TranslateState::PartK5)], "???") << code;
    }
    EXPECT_EQ(TextTables::Find("xx"), nullptr);
}

TEST(TextData, QuotedEnglishAndPolishTexts) {
    // Exact texts, including odd spellings and stray characters, so that an edit to the data shows
    // up here. A null text means the Polish slot must equal the English one.
    const struct {
        const char* code;
        TranslateState slot;
        const char* text;
    } cases[] = {
        {"en", TranslateState::ShortInfo, "Torvane is a must-play game for all fans of motorcycles."},
        {"en", TranslateState::Sound, "Audio"},
        {"en", TranslateState::Orders, "Tasks"},
        {"en", TranslateState::CongratulationsPlayer, "Congratulations!\nNew Player Level: %v"},
        {"en", TranslateState::CoinsDetectServicesWP, "Do you want to unlock all the hidden service parts for $%v?"},
        {"en", TranslateState::CareerLicence7Name, "Sport Ranger\nLicense"},
        {"en", TranslateState::CareerBuilding1Info,
         "You will start your career of a motorcycle mechanic here.\nGood luck!"},
        {"en", TranslateState::CareerBuildingElement3Info, "Walls level %v."},
        {"en", TranslateState::CarReplace,
         "There is already a motorcycle in the workshop! Do you want to move it to the parking lot and replace "
         "with the selected one?"},
        {"en", TranslateState::CarUnitBuyFirst, "You must purchase first"},
        {"en", TranslateState::InfoServiceUnitDetached, "This part has already been disassembled."},
        {"en", TranslateState::TaskCyclic11, "Earn %v$"},
        {"en", TranslateState::TaskMasterWorkshop, "Earn Level %v of the Workshop"},
        {"en", TranslateState::CongratulationSellIT, "Keep or Sell."},
        {"en", TranslateState::PartK4T, "HXA B Block"},
        {"en", TranslateState::PartS12A, "###########NO NAME###########"},
        {"en", TranslateState::TutorialOpenDoor, "In order to move to the Interior group, you must open the door first."},
        {"en", TranslateState::Quit, "Quit Game"},
        {"pl", TranslateState::ShortInfo, "Torvane to pozycja obowiązkowa dla każdego fana motoryzacji."},
        {"pl", TranslateState::Keys, nullptr},  // same as English
        {"pl", TranslateState::Loading, "Ładowanie..."},
        {"pl", TranslateState::CongratulationsStatistic, "Gratulacje!\nZdobywasz puchar!"},
        {"pl", TranslateState::CoinsBuyItem, "Czy na pewno chcesz to kupić za %v Coins?"},
        {"pl", TranslateState::CareerLicence1Name, "Licencja\nClassic"},
        {"pl", TranslateState::TaskCyclic11, "Zarób $%v"},
        {"pl", TranslateState::TaskMasterLevel, "Zdobądź %v Poziom Gracza"},
        {"pl", TranslateState::PartK1D, "Przeniesienie napędu Premium"},
        {"pl", TranslateState::PartK3T, "Klocek HXA A"},
        {"pl", TranslateState::PartS9, "Rolki (zestaw)"},
        {"pl", TranslateState::PartS12A, "###########NIE POSIADA ZADNEJ NAZWY###########W"},
        {"pl", TranslateState::MaxGarage, "Ostatnie miejsce w garażu zajęte."},
        {"pl", TranslateState::Quit, "Wyjść z gry"},
    };
    // Both tables are needed at once, so each is copied before the next call refills the shared
    // one.
    const auto en = TableOf("en");
    const auto pl = TableOf("pl");
    for (const auto& c : cases) {
        const auto& table = std::string(c.code) == "en" ? en : pl;
        const std::string expected = c.text ? c.text : en[Slot(c.slot)];
        EXPECT_EQ(table[Slot(c.slot)], expected) << c.code << " " << Localization::Name(Slot(c.slot));
    }
    // Slots whose Polish text is meant to read the same as the English.
    for (TranslateState same : {TranslateState::Media, TranslateState::ServiceBonus, TranslateState::AchReplaced,
                                TranslateState::PartS2C2})
        EXPECT_EQ(pl[Slot(same)], en[Slot(same)]) << Localization::Name(Slot(same));

    // Placeholders and line breaks stand in the same slots; TaskCyclic11 moves its dollar sign only.
    int placeholders = 0;
    int breaks = 0;
    // Starts at 1 because slot 0 is empty in both tables.
    for (int i = 1; i < Localization::kCount; ++i) {
        const bool enValue = en[i].find("%v") != std::string::npos;
        // A "%v" missing on one side would drop the number from that language's text, or show a
        // bare "%v" where the caller passes no value.
        EXPECT_EQ(enValue, pl[i].find("%v") != std::string::npos) << Localization::Name(i);
        const bool enBreak = en[i].find('\n') != std::string::npos;
        EXPECT_EQ(enBreak, pl[i].find('\n') != std::string::npos) << Localization::Name(i);
        // Adds 0 or 1, so this counts slots that hold a placeholder, not how often it occurs.
        placeholders += enValue;
        breaks += enBreak;
        if (en[i] == "???") {
            EXPECT_EQ(pl[i], "???") << Localization::Name(i);
        }
    }
    // Fixed totals for English: adding or removing a text with a placeholder or a line break means
    // updating these numbers.
    EXPECT_EQ(placeholders, 44);
    EXPECT_EQ(breaks, 12);

    const std::string& info = en[Slot(TranslateState::Info)];
    EXPECT_NE(info.find(".\xE2\x80\x93 "), std::string::npos);  // head's full stop, then the en dash
    // The colon is followed directly by the next piece, showing that pieces are joined without a
    // separator. The Polish text does the same but uses a plain hyphen instead of the en dash.
    EXPECT_NE(info.find("Game features:\xE2\x80\x93 7"), std::string::npos);
    EXPECT_NE(pl[Slot(TranslateState::Info)].find("W grze znajdziesz:- 7"), std::string::npos);
}

TEST(TextData, EnglishEndsLikePolish) {
    Localization::Prepare(SystemLanguage::Polish);
    // Copied because TestEndLine refills the shared table with English before comparing it with
    // this one.
    const std::array<std::string, Localization::kCount> base = Localization::mText;
    tv::Log::SetEcho(false);
    tv::Log::BeginCapture();
    Localization::TestEndLine(SystemLanguage::English, base);
    auto lines = tv::Log::EndCapture();
    tv::Log::SetEcho(true);
    // TestEndLine reports through the log only, so each captured line becomes a failure of its
    // own, carrying the slot's message.
    for (const auto& line : lines) ADD_FAILURE() << line.text;
}

TEST(TextData, DeveloperCheckNamesMissingSlots) {
    tv::Log::SetEcho(false);
    tv::Log::BeginCapture();
    Localization::Test(SystemLanguage::English);
    Localization::mText[Slot(TranslateState::Loading)] = "Loading";  // lost its full stop
    // Starts as a copy of the current table and then differs in three slots, so the results
    // checked below can be traced to those changes.
    std::array<std::string, Localization::kCount> base = Localization::mText;
    base[Slot(TranslateState::Loading)] = "Base.";
    base[Slot(TranslateState::Music)] = "Base:";
    base[Slot(TranslateState::ShortInfo)] = "Base";
    Localization::TestEndLine(SystemLanguage::English, base);
    EXPECT_EQ(tv::Log::CountCaptured("English - localization not found: TaskCareerLicence0"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("English - localization not found: PartK5"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("localization not found: TaskServices"), 0);
    // The base ends in a colon and the English "Audio" does not, so the mark is reported as not
    // found.
    EXPECT_EQ(tv::Log::CountCaptured("English not found ':' in: Music"), 1);
    // The opposite case: the base "Base" has no full stop, but the English text ends in one.
    EXPECT_EQ(tv::Log::CountCaptured("English found '.' in: ShortInfo"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("English not found '.' in: Loading"), 0);  // TestEndLine prepares afresh
    // The counts above are read while the capture is still open, so it ends only now.
    tv::Log::EndCapture();
    tv::Log::SetEcho(true);
}

TEST(TextData, DumpWritesEverySlotAsJson) {
    std::ostringstream out;
    ASSERT_EQ(DumpTexts("en", out), 0);
    std::istringstream in(out.str());
    std::string line;
    int index = 0;
    // One JSON object per line, in slot order. A line that does not parse throws and fails the
    // test.
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["index"].get<int>(), index);
        EXPECT_EQ(j["name"].get<std::string>(), Localization::Name(index));
        // This text contains a line break, which must be escaped in the output; written raw, it
        // would split the object over two lines.
        if (index == Slot(TranslateState::CongratulationsTask)) {
            EXPECT_EQ(j["text"].get<std::string>(), "Congratulations!\nYou've completed the task!");
        }
        if (index == 0) {
            EXPECT_EQ(j["text"].get<std::string>(), "");
        }
        ++index;
    }
    // Catches a dump that stops early or writes extra lines, which the checks inside the loop
    // could miss.
    EXPECT_EQ(index, Localization::kCount);
    // A slot without a name of its own is called by its number after an underscore.
    EXPECT_EQ(Localization::Name(49), "_49");

    // The unchosen tables dump too.
    std::ostringstream italian;
    EXPECT_EQ(DumpTexts("it", italian), 0);
    // Compares raw output, so the space after the colon matters.
    EXPECT_NE(italian.str().find("\"name\": \"Quit\""), std::string::npos);

    std::ostringstream none;
    tv::Log::SetEcho(false);
    // An unknown code gives status 2 and writes nothing to the stream, not even a partial dump.
    EXPECT_EQ(DumpTexts("xx", none), 2);
    tv::Log::SetEcho(true);
    EXPECT_TRUE(none.str().empty());
}
