/*
 * Checks the text records that Data builds in memory, scrambles and writes to disk, through round
 * trips, damaged input and failed writes. Prepare starts afresh, AddGroup, AddData and AddValue
 * extend mData, Save writes it, and Load decodes a file and rebuilds mGroups, which the DataItem
 * getters read. This state is static and outlives a test, so a test that builds records calls
 * Prepare first or sets mData itself. The fixture reads and replaces the same files directly,
 * which lets a test look at raw bytes or plant bad ones. Number formatting and parsing are tested
 * apart, without files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <set>

#include "TestFolder.h"
#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "game/core/Data.h"

namespace {

class DataTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this object lives as long as one test. Path()
    // is joined to file names with nothing between, so it has to end in a slash.
    TestFolder mFolder;

    // A file that cannot be read gives "", the same as an empty one, so callers that care must
    // check the Save or Load result as well.
    std::string Bytes(const std::string& file) { return tv::Files::ReadAll(mFolder.Path() + file).value_or(""); }
    void Write(const std::string& file, const std::string& bytes) {
        // ASSERT in a helper leaves only the helper: the test is marked as failed but carries on
        // after the call.
        ASSERT_TRUE(tv::Files::WriteAtomic(mFolder.Path() + file, bytes));
    }
    // The file as written: key first, then the scrambled text.
    std::u16string Units(const std::string& file) {
        std::u16string units;
        EXPECT_TRUE(Data::Utf8ToUnits(Bytes(file), units)) << "not valid UTF-8";
        return units;
    }
    // Returns the first match, or null when the group or item is absent. The pointer leads into
    // Data::mGroups, so it must not be kept across a later Load, which refills that list.
    const DataItem* Find(const std::string& group, const std::string& item) {
        for (const auto& g : Data::mGroups)
            if (g.mName == group)
                for (const auto& i : g.mItems)
                    if (i.GetName() == item) return &i;
        return nullptr;
    }
};

TEST_F(DataTest, RecordTextRoundTrip) {
    Data::Prepare();
    Data::AddGroup("Main");
    Data::AddData("Cash", 20000, 25);
    Data::AddData("Level", 1);
    // "|" opens a group, "^" opens an item and ":" stands before each value, so the two values of
    // Cash read back as indexes 0 and 1.
    EXPECT_EQ(Data::mData, "|Main^Cash:20000:25^Level:1");
    ASSERT_TRUE(Data::Save("Test.dat"));
    EXPECT_NE(Bytes("Test.dat").find("Cash"), 0u) << "the file is scrambled";

    ASSERT_TRUE(Data::Load("Test.dat"));
    // The loaded text ends in "|X", which was not in mData before the save. It parses like any
    // other group, which is why two groups come back after one AddGroup. Code that walks mGroups
    // has to expect this empty last group.
    EXPECT_EQ(Data::mData, "|Main^Cash:20000:25^Level:1|X");
    ASSERT_EQ(Data::mGroups.size(), 2u);
    EXPECT_EQ(Data::mGroups[0].mName, "Main");
    EXPECT_EQ(Data::mGroups[1].mName, "X");
    EXPECT_TRUE(Data::mGroups[1].mItems.empty());
    const auto& items = Data::mGroups[0].mItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].GetName(), "Cash");
    EXPECT_EQ(items[0].GetCount(), 2);
    EXPECT_EQ(items[0].GetInt(0), 20000);
    EXPECT_EQ(items[0].GetInt(1), 25);
    EXPECT_EQ(items[1].GetInt(0), 1);
}

TEST_F(DataTest, GettersAndSplitting) {
    const std::vector<std::string> texts = {"a", "b"};
    const int ints[] = {4, -9, 0};
    Data::Prepare();
    Data::AddGroup("G");
    Data::AddData("Neg", -5);
    Data::AddData("Bools", false, true, false);
    // An empty value leaves no slot behind, so the 7 is read at index 0 and the count is 1. Values
    // written after a possibly empty string shift down by one.
    Data::AddData("EmptyThen7", std::string(), 7);
    Data::AddData("Two", "word", 3);
    // Separators inside a value are not escaped: "x:y" comes back as two values.
    Data::AddData("Colon", "x:y");
    Data::AddData("Ints", std::span<const int>(ints));
    Data::AddData("Texts", texts);
    Data::AddData("Alone");
    // AddValue has no item name and extends the item added last, so the next three values belong
    // to Later and Alone stays without any.
    Data::AddData("Later");
    Data::AddValue(12);
    Data::AddValue("t");
    Data::AddValue(true);
    Data::AddGroup("Empty");
    ASSERT_TRUE(Data::Save("G.dat"));
    ASSERT_TRUE(Data::Load("G.dat"));

    EXPECT_EQ(Find("G", "Neg")->GetInt(0), -5);
    const DataItem* bools = Find("G", "Bools");
    EXPECT_FALSE(bools->GetBool(0));
    EXPECT_TRUE(bools->GetBool(1));
    EXPECT_FALSE(bools->GetBool(2));
    EXPECT_FALSE(bools->GetBool(3));

    const DataItem* e7 = Find("G", "EmptyThen7");
    EXPECT_EQ(e7->GetCount(), 1);
    EXPECT_EQ(e7->GetInt(0), 7);

    const DataItem* two = Find("G", "Two");
    // Indexes past the end or below zero are allowed and give an empty string, zero, false or the
    // default passed in. The default covers a missing value only, not one that fails to parse.
    EXPECT_EQ(two->GetString(5), "");
    EXPECT_EQ(two->GetString(-1), "");
    EXPECT_EQ(two->GetInt(5, 9), 9);
    EXPECT_EQ(two->GetInt(0), 0) << "letters read as 0";
    EXPECT_EQ(two->GetInt(0, 9), 0) << "present but not a number reads 0, not the default";
    EXPECT_FALSE(two->GetBool(0));
    EXPECT_EQ(two->GetFloat(-3), 0.0f);

    EXPECT_EQ(Find("G", "Colon")->GetCount(), 2);

    // Filled with ones to show that slots without a value are overwritten: Two holds two values,
    // so indexes 2 and 3 turn to 0 instead of keeping their 1.
    int four[4] = {1, 1, 1, 1};
    Find("G", "Two")->GetValues(std::span<int>(four));
    EXPECT_EQ(four[1], 3);
    EXPECT_EQ(four[2], 0);
    EXPECT_EQ(four[3], 0);
    int three[3] = {};
    Find("G", "Ints")->GetValues(std::span<int>(three));
    EXPECT_EQ(three[1], -9);

    // The list overload appends, so a caller who wants only the item's values must pass an empty
    // vector.
    std::vector<std::string> list = {"keep"};
    Find("G", "Texts")->GetValues(list);
    EXPECT_EQ(list, (std::vector<std::string>{"keep", "a", "b"}));

    EXPECT_EQ(Find("G", "Alone")->GetCount(), 0);
    const DataItem* later = Find("G", "Later");
    EXPECT_EQ(later->GetInt(0), 12);
    EXPECT_EQ(later->GetString(1), "t");
    EXPECT_TRUE(later->GetBool(2));

    // Starts as false so that a group lost in the round trip fails too, not just one that gained
    // items.
    bool emptyGroup = false;
    for (const auto& g : Data::mGroups)
        if (g.mName == "Empty") emptyGroup = g.mItems.empty();
    EXPECT_TRUE(emptyGroup);
}

TEST_F(DataTest, MissingAndEmptyFiles) {
    Data::Prepare();
    Data::AddGroup("A");
    ASSERT_TRUE(Data::Save("A.dat"));
    // Fills mGroups first, so the check after the failed load proves that old groups are dropped
    // and not left for the caller to read.
    ASSERT_TRUE(Data::Load("A.dat"));
    ASSERT_FALSE(Data::mGroups.empty());

    EXPECT_FALSE(Data::Load("Nothing.dat"));
    EXPECT_TRUE(Data::mGroups.empty());
    EXPECT_FALSE(Data::FileExists("Nothing.dat"));
    EXPECT_TRUE(Data::FileExists("A.dat"));

    Write("Empty.dat", "");
    // An empty file counts as loaded with no groups, unlike a missing one, which returns false.
    EXPECT_TRUE(Data::Load("Empty.dat"));
    EXPECT_TRUE(Data::mGroups.empty());
}

TEST_F(DataTest, KeysStayInsideTheSafeRange) {
    // Text with every kind of unit: ASCII, Latin, CJK, and a pair of surrogates.
    const std::string text = "|G^T:Zażółć gęślą jaźń:汽车维修:\xF0\x9F\x8F\x8D:\xEF\xBB\xBF:\xEF\xBF\xBF";
    std::set<int> keys;
    for (int i = 0; i < 400; ++i) {
        // Fixed seeds, 1000 to 1399, make a failing key come up again on the next run.
        tv::Random::Seed(1000 + i);
        Data::Prepare();
        // Set directly and again on each pass, bypassing the Add calls, so each save starts from
        // the same unscrambled text.
        Data::mData = text;
        ASSERT_TRUE(Data::Save("K.dat"));
        const std::u16string units = Units("K.dat");
        ASSERT_FALSE(units.empty());
        const int key = units[0];
        keys.insert(key);
        ASSERT_GE(key, Data::kKeyMin);
        ASSERT_LE(key, Data::kKeyMax);
        ASSERT_NE(Bytes("K.dat").rfind("\xEF\xBB\xBF", 0), 0u) << "no byte-order mark at the start";
    }
    // Repeats are allowed, since keys are drawn at random: 400 saves need only more than 200
    // different ones.
    EXPECT_GT(keys.size(), 200u) << "a new key for every save";

    // Every key of the range keeps the text whole.
    for (int key = Data::kKeyMin; key <= Data::kKeyMax; ++key) {
        // Code is called here without Save, so the tail seen after a load is added by hand.
        Data::mData = text + "|X";
        Data::Code(key);
        std::u16string units;
        // Scrambled text must still be valid UTF-8 for each key, or the file could not be read
        // back. Decode takes no argument because the key travels as the first unit of mData.
        ASSERT_TRUE(Data::Utf8ToUnits(Data::mData, units)) << key;
        ASSERT_TRUE(Data::Decode()) << key;
        ASSERT_EQ(Data::mData, text + "|X") << key;
    }
}

TEST_F(DataTest, DifferentKeysSameContent) {
    auto save = [](uint64_t seed) {
        tv::Random::Seed(seed);
        Data::Prepare();
        Data::AddGroup("Main");
        Data::AddData("Cash", 20000, 25);
        return Data::Save("S.dat");
    };
    ASSERT_TRUE(save(1));
    const std::string first = Bytes("S.dat");
    std::string second = first;
    // Two seeds may draw the same key and so give equal files. The loop tries further seeds until
    // the bytes differ, and the ASSERT below stops the test if none do.
    for (uint64_t seed = 2; second == first && seed < 50; ++seed) {
        ASSERT_TRUE(save(seed));
        second = Bytes("S.dat");
    }
    ASSERT_NE(first, second);
    ASSERT_TRUE(Data::Load("S.dat"));
    const std::string text = Data::mData;
    // S.dat holds the second version by now; putting the first bytes back lets both be decoded
    // under one name and compared.
    Write("S.dat", first);
    ASSERT_TRUE(Data::Load("S.dat"));
    EXPECT_EQ(Data::mData, text);
}

TEST_F(DataTest, NonAsciiTextSurvives) {
    const std::string name = "Zażółć gęślą jaźń — 汽车 🏍 Ωλ";
    Data::Prepare();
    Data::AddGroup("Main");
    Data::AddData("Name", name, 5);
    ASSERT_TRUE(Data::Save("U.dat"));
    ASSERT_TRUE(Data::Load("U.dat"));
    const DataItem* item = Find("Main", "Name");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetString(0), name);
    // Index 1 still holds the 5, so no character of the name was taken for a separator.
    EXPECT_EQ(item->GetInt(1), 5);
}

TEST_F(DataTest, UndecodableFilesReadAsMissingWithALogLine) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // joined, "\x7Fabc" would be one escape, not a byte and three letters.
    const Case cases[] = {
        {"plain text", "Main^Cash:1"},
        {"byte-order mark first", "\xEF\xBB\xBF" "abc"},
        {"no key gives a group", "\xD0\x80" "abc"},
        {"ASCII key, no group", "\x7F" "abc"},
        {"broken UTF-8", "\xC2\x80\xFF\xFE"},
        {"truncated sequence", "\xC2\x80\xE6\xB1"},
        {"encoded surrogate", "\xC2\x80\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        Write("Bad.dat", c.bytes);
        tv::Log::BeginCapture();
        const bool loaded = Data::Load("Bad.dat");
        // EXPECT and not ASSERT, so that a failing case still reaches EndCapture and the remaining
        // cases run.
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_TRUE(Data::mGroups.empty()) << c.what;
        EXPECT_GE(tv::Log::CountCaptured("Bad.dat"), 1) << c.what;
        tv::Log::EndCapture();
    }
}

TEST(DataNumbers, FloatsWriteWithAPointAndSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // Seven significant digits, not seven decimals: 1234567 fits whole, while 12345678 has eight
    // and turns into a rounded exponent form.
    const Case cases[] = {
        {0.2f, "0.2"}, {0.75f, "0.75"}, {1.0f, "1"}, {0.0f, "0"}, {-2.5f, "-2.5"},
        {1234567.0f, "1234567"}, {0.1234567f, "0.1234567"}, {1.0f / 3.0f, "0.3333333"},
        {12345678.0f, "1.234568e+07"},
    };
    for (const auto& c : cases) EXPECT_EQ(Data::FormatFloat(c.value), c.text) << c.value;

    for (float v : {0.2f, 0.75f, 0.123456789f, 3.14159265f, 1e-6f, 98765.4321f, 1e20f}) {
        float back = 0.0f;
        ASSERT_TRUE(Data::ParseFloat(Data::FormatFloat(v), back)) << v;
        // Rounding to seven digits moves a value by at most half a unit of the last one, a
        // relative 5e-7. For example 0.123456789 is written as 0.1234568, off by about 1.1e-8
        // where about 6.2e-8 is allowed.
        EXPECT_NEAR(back, v, std::abs(v) * 5e-7f) << v;
    }
}

TEST(DataNumbers, FloatParseAcceptsPointOrCommaWithoutGrouping) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // One point or comma is taken as the decimal mark; two marks suggest grouping and the text is
    // refused, as with "1.234,5". Outer blanks are skipped, inner ones are not. Words for infinity
    // and values too large for a float are refused as well.
    const Case cases[] = {
        {"0.75", true, 0.75f}, {"0,75", true, 0.75f}, {" -3,5 ", true, -3.5f}, {"+2", true, 2.0f},
        {"1e3", true, 1000.0f}, {"1,5E-2", true, 0.015f}, {".5", true, 0.5f}, {"20000", true, 20000.0f},
        {"1.234,5", false, 0}, {"1,234.5", false, 0}, {"1.234.567", false, 0}, {"1 234", false, 0},
        {"", false, 0}, {",", false, 0}, {"abc", false, 0}, {"0.75x", false, 0}, {"inf", false, 0},
        {"nan", false, 0}, {"1e999", false, 0}, {"--1", false, 0}, {"e5", false, 0},
    };
    for (const auto& c : cases) {
        float v = -99.0f;
        EXPECT_EQ(Data::ParseFloat(c.text, v), c.ok) << c.text;
        // The output is compared only on success; nothing here fixes what v holds after a refusal,
        // so callers should go by the return value.
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(DataNumbers, IntParse) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Covers both ends of int and the first value above. Fractions and grouped digits are refused
    // rather than cut short, so "1.000" does not read as 1 or 1000.
    const Case cases[] = {
        {"-5", true, -5}, {" 42 ", true, 42}, {"+7", true, 7}, {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, {"2147483648", false, 0}, {"1.5", false, 0}, {"1.000", false, 0},
        {"", false, 0}, {"+-1", false, 0}, {"12a", false, 0},
    };
    for (const auto& c : cases) {
        int v = -99;
        EXPECT_EQ(Data::ParseInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// A number culture with a decimal comma and "." grouping, as on a German phone.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the number 3, not the digit, and means groups of three. A stream using this
    // facet would print 1234.5 as "1.234,5", which ParseFloat refuses.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(DataTest, FloatsIgnoreTheProcessCulture) {
    // The locale takes ownership of the facet, so it is not deleted here. The C locale is set
    // separately below because this one has no name to pass on to it.
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copied into a string because the buffer setlocale returns may be overwritten by the next
    // call.
    const std::string oldC = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "de_DE.UTF-8"); // when installed

    Data::Prepare();
    Data::AddGroup("Options");
    Data::AddData("Music", 0.75f);
    Data::AddData("Big", 1234.5f);
    ASSERT_TRUE(Data::Save("F.dat"));
    ASSERT_TRUE(Data::Load("F.dat"));
    EXPECT_EQ(Data::mData, "|Options^Music:0.75^Big:1234.5|X");
    EXPECT_FLOAT_EQ(Find("Options", "Music")->GetFloat(0), 0.75f);
    EXPECT_FLOAT_EQ(Find("Options", "Big")->GetFloat(0), 1234.5f);

    setlocale(LC_ALL, oldC.c_str());
    std::locale::global(old);
}

TEST_F(DataTest, FailedSaveKeepsTheOldFileAndIsLogged) {
    Data::Prepare();
    Data::AddGroup("Main");
    Data::AddData("Cash", 1);
    ASSERT_TRUE(Data::Save("Main.dat"));

    // The temporary file cannot be created: its name is taken by a folder.
    ASSERT_TRUE(tv::Files::MakeDirs(mFolder.Path() + "Main.dat.tmp"));
    Data::Prepare();
    Data::AddGroup("Main");
    // A different amount from the saved one, so the load below can tell the old file from a partly
    // replaced one.
    Data::AddData("Cash", 2);
    tv::Log::BeginCapture();
    EXPECT_FALSE(Data::Save("Main.dat"));
    EXPECT_GE(tv::Log::CountCaptured("Main.dat"), 1);
    tv::Log::EndCapture();

    ASSERT_TRUE(Data::Load("Main.dat"));
    EXPECT_EQ(Find("Main", "Cash")->GetInt(0), 1);
}

TEST_F(DataTest, UnwritableFolderFailsWithALogLine) {
    Write("plainfile", "x");
    // A plain file stands where a folder is needed, so the path can be neither created nor opened.
    tv::Application::persistentDataPath = mFolder.Path() + "plainfile/sub/";
    Data::Prepare();
    Data::AddGroup("Main");
    tv::Log::BeginCapture();
    EXPECT_FALSE(Data::Save("Main.dat"));
    EXPECT_GE(tv::Log::CountCaptured("Main.dat"), 1);
    tv::Log::EndCapture();
    EXPECT_FALSE(Data::Load("Main.dat"));
    // The path is shared by the whole process, so it is put back before the fixture is torn down.
    tv::Application::persistentDataPath = mFolder.Path();
}

TEST(DataPath, EndsWithASlash) {
    const std::string old = tv::Application::persistentDataPath;
    // Both spellings give exactly one slash at the end, so a file name can be appended to
    // GetPath() as it is.
    tv::Application::persistentDataPath = "/tmp/some";
    EXPECT_EQ(Data::GetPath(), "/tmp/some/");
    tv::Application::persistentDataPath = "/tmp/other/";
    EXPECT_EQ(Data::GetPath(), "/tmp/other/");
    tv::Application::persistentDataPath = old;
}

} // namespace
