/*
 * Checks text lookup, the mapping from locale codes to languages, and which table each language
 * ends up with. Everything goes through one static table, Localization::mText: Prepare, Init or a
 * table class fills it, Get reads it, and some tests edit it directly. That state outlives a test,
 * so the lookup tests that need English call Prepare first, and whole tables are compared through
 * copies taken before the next fill.
 */
#include "texts/Localization.h"
#include "texts/LocalizationTables.h"
#include "texts/TextTables.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Table = std::array<std::string, Localization::kCount>;

// Lookup without a value, which leaves a "%v" in the text as it is.
std::string Text(TranslateState slot) { return Localization::Get(slot); }

// What a table class writes over a freshly defaulted table.
Table FillWith(void (*prepare)()) {
    Localization::mText.fill("???");
    Localization::mText[0].clear();
    prepare();
    // Returned by value, because the next fill overwrites the shared table.
    return Localization::mText;
}

Table Prepared(SystemLanguage language) {
    Localization::Prepare(language);
    return Localization::mText;
}

// A code can be known to Find and still have no data, so the pointer, the flag and the entry count
// are all checked.
bool Present(const char* code) {
    const TextTables::Table* table = TextTables::Find(code);
    return table != nullptr && table->present && table->count > 0;
}

}  // namespace

// Runs first in its process: nothing has prepared the table yet.
TEST(LocalizationLookup, BeforeInitGivesDefaults) {
    EXPECT_EQ(Text(TranslateState::Loading), "???");
    EXPECT_EQ(Text(TranslateState::Empty), "");
    EXPECT_EQ(Localization::Get(TranslateState::TaskServices, 5), "???");
}

TEST(LocalizationLookup, PlaceholdersAndDefaults) {
    Localization::Prepare(SystemLanguage::English);
    EXPECT_EQ(Localization::Get(TranslateState::TaskServices, 12), "Perform 12 services.");
    EXPECT_EQ(Localization::Get(TranslateState::TaskServices, -3), "Perform -3 services.");
    EXPECT_EQ(Text(TranslateState::TaskServices), "Perform %v services.");
    // A value given to a text without a placeholder is ignored.
    EXPECT_EQ(Localization::Get(TranslateState::Loading, 7), "Loading...");
    EXPECT_EQ(Localization::Get(TranslateState::CoinsAuctionBuy, 1500),
              "Do you want to buy this motorcycle for 1500 Coins?");
    EXPECT_EQ(Localization::Get(TranslateState::TaskCyclic11, 500), "Earn 500$");
    EXPECT_EQ(Localization::Get(TranslateState::CoinsRepairWP, 300),
              "Automatic repair costs $300. Do you want to do that?");
    EXPECT_EQ(Text(TranslateState::Empty), "");
    // These two slots have no English text, so the default shows through.
    EXPECT_EQ(Text(TranslateState::TaskCareerLicence0), "???");
    EXPECT_EQ(Text(TranslateState::PartK5), "???");
    EXPECT_EQ(Localization::Get(49), "Do you want to sell this motorcycle?"); // unnamed slots are filled by number

    // Two values fill their own placeholders whatever their order; one value only knows "%v".
    Localization::mText[static_cast<int>(TranslateState::Keys)] = "b=%v2 a=%v1";
    EXPECT_EQ(Localization::Get(TranslateState::Keys, 1, 2), "b=2 a=1");
    // With one value only the "%v" part is replaced and the digit after it stays: "%v2" with 9
    // becomes "92".
    EXPECT_EQ(Localization::Get(TranslateState::Keys, 9), "b=92 a=91");
}

TEST(LocalizationLookup, OutOfRangeLogsAndGivesMissing) {
    Localization::Prepare(SystemLanguage::English);
    tv::Log::SetEcho(false);
    // Captures the log so its lines can be counted, with echo off to keep the expected messages
    // out of the test output.
    tv::Log::BeginCapture();
    EXPECT_EQ(Localization::Get(-1), "???");
    EXPECT_EQ(Localization::Get(478), "???");
    EXPECT_EQ(Text(TranslateState::Count), "???");
    // The overloads taking one or two values must make the same range check as the plain lookup.
    EXPECT_EQ(Localization::Get(TranslateState::None, 3), "???");
    EXPECT_EQ(Localization::Get(static_cast<TranslateState>(100000), 1, 2), "???");
    auto lines = tv::Log::EndCapture();
    tv::Log::SetEcho(true);
    // One line for each of the five lookups above.
    EXPECT_EQ(lines.size(), 5u);
    // The last valid slot, right next to the rejected 478.
    EXPECT_EQ(Localization::Get(477), "Quit Game");
}

TEST(LocalizationLanguage, FromCode) {
    // Covers both separators, upper case, and encoding or "@" suffixes. Plain "zh" stays Chinese,
    // while a region or script picks the simplified or traditional variant. Unknown codes, the
    // empty string and "C" fall back to English.
    const struct {
        const char* code;
        SystemLanguage language;
    } cases[] = {
        {"en", SystemLanguage::English},       {"en_GB.UTF-8", SystemLanguage::English},
        {"pl", SystemLanguage::Polish},        {"PL_pl", SystemLanguage::Polish},
        {"de-DE", SystemLanguage::German},     {"fr", SystemLanguage::French},
        {"fr_CA@euro", SystemLanguage::French}, {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ru", SystemLanguage::Russian},       {"pt", SystemLanguage::Portuguese},
        {"zh", SystemLanguage::Chinese},       {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified}, {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"xx", SystemLanguage::English},       {"", SystemLanguage::English},
        {"C", SystemLanguage::English},
    };
    for (const auto& c : cases) EXPECT_EQ(FromCode(c.code), c.language) << "code \"" << c.code << "\"";
}

TEST(LocalizationLanguage, ChoosesTheTable) {
    // The expected tables come straight from the table classes, bypassing the choice made by
    // Prepare. They are copies, so the later calls that refill mText cannot change them.
    const Table english = FillWith(&LocalizationEnglish::Prepare);
    const Table polish = FillWith(&LocalizationPolish::Prepare);
    const Table german = FillWith(&LocalizationGerman::Prepare);
    const Table french = FillWith(&LocalizationFrench::Prepare);
    const Table spanish = FillWith(&LocalizationSpanish::Prepare);
    const Table chinese = FillWith(&LocalizationChinese::Prepare);

    // All three Chinese variants share one table. Italian, Japanese, Russian, Portuguese, Unknown
    // and a value outside the enum get English.
    const struct {
        SystemLanguage language;
        const Table* table;
    } cases[] = {
        {SystemLanguage::English, &english},   {SystemLanguage::Polish, &polish},
        {SystemLanguage::German, &german},     {SystemLanguage::French, &french},
        {SystemLanguage::Spanish, &spanish},   {SystemLanguage::Chinese, &chinese},
        {SystemLanguage::ChineseSimplified, &chinese}, {SystemLanguage::ChineseTraditional, &chinese},
        {SystemLanguage::Italian, &english},   {SystemLanguage::Japanese, &english},
        {SystemLanguage::Russian, &english},   {SystemLanguage::Portuguese, &english},
        {SystemLanguage::Unknown, &english},   {static_cast<SystemLanguage>(999), &english},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Prepared(c.language) == *c.table) << Localization::LanguageName(c.language);

    // Guard against all tables being empty and therefore trivially equal.
    ASSERT_TRUE(Present("en"));
    // English and Polish data are required; French and Chinese are compared only when their data
    // is present, since two empty tables would be equal.
    ASSERT_TRUE(Present("pl"));
    EXPECT_TRUE(polish != english);
    if (Present("fr")) {
        EXPECT_TRUE(french != english);
    }
    if (Present("zh")) {
        EXPECT_TRUE(chinese != english);
    }

    // Init reads the device language the runner set.
    const std::string saved = tv::Application::systemLanguage;
    // The language string is global, so it is saved before and put back at the end. Only EXPECT
    // checks follow, which do not leave the test early and skip the restore.
    tv::Application::systemLanguage = "zh_TW.UTF-8";
    Localization::Init();
    EXPECT_TRUE(Localization::mText == chinese);
    tv::Application::systemLanguage = "it_IT";
    Localization::Init();
    EXPECT_TRUE(Localization::mText == english);
    tv::Application::systemLanguage = "pl_PL.UTF-8";
    Localization::Init();
    // English was loaded just before and is checked above to differ from Polish, so an Init that
    // kept the old table would fail here.
    EXPECT_TRUE(Localization::mText == polish);
    tv::Application::systemLanguage = saved;
}

TEST(LocalizationLanguage, PrepareStartsAfresh) {
    Localization::Prepare(SystemLanguage::Polish);
    const Table once = Localization::mText;
    Localization::mText[5] = "stale";
    // Asks for the language already loaded: a Prepare that skipped the work in that case would
    // leave "stale" in slot 5.
    Localization::Prepare(SystemLanguage::Polish);
    EXPECT_TRUE(Localization::mText == once);
}
