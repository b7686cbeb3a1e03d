/*
 * Feeds the game altered, cut, unreadable and half-committed save files, and checks what is
 * recovered, what falls back to a default and whether damaged bytes are kept before a save covers
 * them. A typical test encodes plain record text with a key, writes the bytes, loads through the
 * game's own readers, then saves and compares. The state those readers fill is static, so
 * NewProcess takes the place of a restart. One test forks children to end a save part way, and two
 * run the whole game headless on prepared files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestFolder.h"
#include "support/UnreadableFiles.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/frame/Level.h"
#include "engine/platform/Files.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/ToolData.h"
#include "game/minigames/Tutorial.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

namespace fs = std::filesystem;

// The file bytes of a plain save text under a chosen key.
std::string Scramble(const std::string& text, char16_t key) {
    // The key goes in front as the first unit, and each later unit is the character xored with it.
    // Under key 0x100 the letter M (0x4D) becomes 0x14D, and the same xor turns it back. Units are
    // converted to UTF-8 last, so the key also decides how many bytes a character takes.
    std::u16string units;
    Data::Utf8ToUnits(text, units);
    std::u16string out(1, key);
    for (char16_t c : units) out.push_back(static_cast<char16_t>(c ^ key));
    return Data::UnitsToUtf8(out);
}

// Every state the seven save files feed, as a new process has it.
void NewProcess() {
    // Only memory is reset. The save files stay in their folder, so the next load reads what the
    // last save or Write left there.
    Player::ResetToDefaults();
    Tutorial::mActive = false;
    LicenceData::Init();
    ToolData::Init();
    AchievementData::Init();
    BuildingData::Init();
    BuildingElementData::Init();
    CarData::Init();
    ServiceData::Init();
    Career::Reset();
    Achievement::mList.clear();
    TaskData::Init();
    Task::mList.clear();
    Task::mTimeNew = 2.0f;
    TaskData::mLevelCareer = TaskData::mLevelMaster = 0;
    Order::mList.clear();
    OrderBoard::Clear();
    AuctionBoard::Reset();
    ParkingList::Clear();
    OrderLift::RemoveCar();
    Order::mGenerateTimeClient = Order::mGenerateTimeAuction = 0;
    Order::mRandClients.clear();
    Order::SetClients();
    CarColors::mColors.clear();
    CarColors::Set();
}

// The game's reading order at start, then one save of every file.
void LoadAll() {
    Player::Load();
    Achievement::Load();
    Career::Load();
    TaskData::Load();
    Task::Load();
    Order::Load();
}
void SaveAll() { Level::SaveFiles(); }

// The random test picks files by their index in this list, so a change to its order or length also
// changes which damage its fixed seed produces.
const std::vector<std::string> kFiles = {"Version.dat", "Main.dat",  "Achievements.dat", "Career.dat",
                                         "TaskData.dat", "Tasks.dat", "Orders.dat"};

class SaveDamage : public ::testing::Test {
protected:
    TestFolder mFolder;

    void SetUp() override { NewProcess(); }
    // Run again at the end, so that jobs, licences and flags read from damaged files do not reach
    // the next test.
    void TearDown() override { NewProcess(); }

    std::string Path(const std::string& file) const { return mFolder.Path() + file; }
    // A missing file gives an empty string, the same as an empty file. Where the difference
    // matters the tests ask fs::exists.
    std::string Bytes(const std::string& file) const { return tv::Files::ReadAll(Path(file)).value_or(""); }
    void Write(const std::string& file, const std::string& bytes) {
        // Goes around the game's writer: no temporary file, no copy kept aside, and the bytes land
        // exactly as given.
        std::ofstream out(Path(file), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << file;
    }
    // The plain text of some file bytes, read through a scratch file of its own.
    std::string Plain(const std::string& bytes) {
        Write("Scratch.bin", bytes);
        // The result is ignored, since damaged bytes are passed here too. The name Scratch.bin
        // keeps the damage marks of the real save files out of it.
        Data::Load("Scratch.bin");
        std::string text = Data::mData;
        tv::Files::Remove(Path("Scratch.bin"));
        return text;
    }
    // Group, record and value count of every record read from the bytes.
    std::string Shape(const std::string& bytes) {
        Write("Scratch.bin", bytes);
        Data::Load("Scratch.bin");
        std::string shape;
        // Values are left out: Cash:5:3 and Cash:7:3 both give Cash:2. Damage that merely turned
        // one digit into another therefore leaves the shape as it was, while a lost or split
        // record changes it.
        for (const auto& g : Data::mGroups) {
            shape += "|" + g.mName;
            for (const auto& i : g.mItems) shape += "^" + i.GetName() + ":" + std::to_string(i.GetCount());
        }
        tv::Files::Remove(Path("Scratch.bin"));
        return shape;
    }
};

TEST_F(SaveDamage, AByteLevelFaultLosesOnlyTheRecordsItTouches) {
    const std::string text = "|Main^Cash:5000:30^Level:4^Points:1:2:60|Tutorial^Main:1|Options^Quality:2|X";
    // Under key 0x100 every unit of an ASCII text, the key too, is two bytes: unit i starts at byte 2i.
    const std::string good = Scramble(text, 0x100);
    // The key is unit 0, so the character at index n of the text is unit n + 1.
    const size_t level = 2 * (1 + text.find("Level"));
    struct Case {
        const char* what;
        std::string bytes;
        bool levelLost;
    };
    // In the first case level + 3 is the second byte of the letter e in Level, so that unit is no
    // longer valid UTF-8. In the last, U+0101 under key 0x100 decodes to character 1, a control
    // character. Both ruin the name of the Level record. The other three touch what stands before
    // the text, and no record is lost, because the key can be worked out without its unit.
    const Case cases[] = {
        {"invalid byte in one record", good.substr(0, level + 3) + "\xFF" + good.substr(level + 4), true},
        {"byte-order mark in front", "\xEF\xBB\xBF" + good, false},
        {"key unit broken", "\xFF\xFF" + good.substr(2), false},
        {"key missing", good.substr(2), false},
        {"a control character from a flipped bit", good.substr(0, level) + Data::UnitsToUtf8(u"\u0101") +
                                                        good.substr(level + 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player::ResetToDefaults();
        Write("Main.dat", c.bytes);
        tv::Log::BeginCapture();
        Player::Load();
        EXPECT_GE(tv::Log::CountCaptured("Main.dat"), 1);
        tv::Log::EndCapture();
        EXPECT_TRUE(Data::IsDamaged("Main.dat"));
        EXPECT_TRUE(Player::mTutorial);
        EXPECT_EQ(Player::mCash, 5000);
        EXPECT_EQ(Player::mCoins, 30);
        EXPECT_EQ(Player::mPointsLevelUpStep, 60);
        EXPECT_EQ(Player::mQuality, 2);
        // The lost level falls back to 1, while the records on both sides of it are still read.
        EXPECT_EQ(Player::mLevel, c.levelLost ? 1 : 4);

        // The next save keeps the damaged file aside first.
        ASSERT_TRUE(Player::Save());
        EXPECT_EQ(Bytes("Main.dat.damaged"), c.bytes);
        EXPECT_FALSE(Data::IsDamaged("Main.dat"));
        // A copy left here would be moved to .2.damaged by the next case, so each case starts
        // without any.
        tv::Files::Remove(Path("Main.dat.damaged"));
        tv::Files::Remove(Path("Main.dat.2.damaged"));
    }
}

TEST_F(SaveDamage, ABadByteInOneJobKeepsEveryOtherJob) {
    const std::string job =
        "|Order^Type:1:0^Car:0^Color:33:33:33^Client:CLIENT^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0"
        "^Time:25^Available:812^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached";
    std::string text;
    for (const char* client : {"7", "3", "12"}) {
        std::string one = job;
        // one is a fresh copy of the template in each pass, so its placeholder is still there to
        // be replaced.
        text += one.replace(one.find("CLIENT"), 6, client);
    }
    text += "|Data^TimeClient:12^TimeAuction:25|X";
    std::string bytes = Scramble(text, 0x100);
    // The search starts at Client:3, so this is the Cash of the second job and not of the first.
    const size_t cash = 2 * (1 + text.find("Cash", text.find("Client:3")));
    // The second byte of the letter C. The record can no longer be recognised as Cash, so its
    // value of 50 is gone.
    bytes[cash + 1] = '\xFF';
    Write("Orders.dat", bytes);
    Order::Load();
    ASSERT_EQ(Order::mList.size(), 3u) << "the job whose cash was hit stays, its cash read as 0";
    EXPECT_EQ(Order::mList[0]->mClient, 7);
    EXPECT_EQ(Order::mList[1]->mClient, 3);
    EXPECT_EQ(Order::mList[1]->mCash, 0);
    EXPECT_EQ(Order::mList[1]->mUnits.size(), 1u);
    EXPECT_EQ(Order::mList[0]->mCash, 50);
    EXPECT_EQ(Order::mList[2]->mClient, 12);
    // The Data group stands behind the jobs, so this shows that reading went on past the fault to
    // the end.
    EXPECT_EQ(Order::mGenerateTimeAuction, 25);
    EXPECT_TRUE(Data::IsDamaged("Orders.dat"));
}

// A record that can take a default costs its value only; without its kind, place or model a job goes.
TEST_F(SaveDamage, AJobKeepsItsPlaceAndPartsWhenARecordWithADefaultIsLost) {
    // A job with Type:1:1 is looked for on the lift, while the tests with Type:1:0 find theirs in
    // Order::mList.
    const std::vector<std::string> records = {"Type:1:1", "Car:0",     "Color:33:33:33", "Client:7", "Level:1",
                                              "Player:20", "Cash:50",  "Price:0",        "Costs:0",  "New:1",
                                              "Time:25",  "Available:812", "Services:K1", "Unit:C1K16:20:1:1:0:2",
                                              "UnitsDetached"};
    for (size_t lost = 0; lost < records.size(); ++lost) {
        // UnitsDetached has no colon. find then gives npos, and substr returns the whole string as
        // the name.
        const std::string name = records[lost].substr(0, records[lost].find(':'));
        SCOPED_TRACE(name);
        // Also empties the lift, so that a job from the previous pass cannot be taken for this
        // one.
        NewProcess();
        std::string text = "|Order";
        for (size_t i = 0; i < records.size(); ++i)
            if (i != lost) text += "^" + records[i];
        Write("Orders.dat", Scramble(text + "|Data^TimeClient:12^TimeAuction:25|X", 0x100));
        tv::Log::BeginCapture();
        Order::Load();
        tv::Log::EndCapture();
        // A missing UnitsDetached counts as damage even though it holds no value here. A missing
        // Unit cannot be noticed, because a job without one is valid.
        EXPECT_EQ(Data::IsDamaged("Orders.dat"), name != "Unit") << "a job may have no part";
        if (name == "Type" || name == "Car") {
            EXPECT_FALSE(OrderLift::mOrder);
            continue;
        }
        ASSERT_TRUE(OrderLift::mOrder) << "the job stays on the lift";
        EXPECT_EQ(OrderLift::mOrder->mUnits.size(), name == "Unit" ? 0u : 1u);
        EXPECT_EQ(OrderLift::mOrder->mClient, name == "Client" ? 0 : 7);
        EXPECT_EQ(OrderLift::mOrder->mCash, name == "Cash" ? 0 : 50);
        // A lost time is replaced by one of at least 600. Reading it as 0 would leave the job on
        // the lift with no time left.
        if (name == "Available") EXPECT_GE(OrderLift::mOrder->mAvailableTime, 600);
        else EXPECT_EQ(OrderLift::mOrder->mAvailableTime, 812);
    }
}

// What cannot be read at a save path is refused at once and never written over.
TEST_F(SaveDamage, WhatCannotBeReadAtASavePathNeitherHangsNorIsWrittenOver) {
    // The size passed in is one more than tv::Files::kMaxRead, so it lies just past that limit.
    for (const auto& c : tvtest::UnreadableFiles<tv::Files::kMaxRead + 1>()) {
        SCOPED_TRACE(c.what);
        NewProcess();
        const std::string path = Path("Main.dat");
        std::error_code ec;
        fs::remove(path, ec);
        if (!c.make(path)) continue;
        // symlink_status does not follow links, so a link is compared as a link and not as what it
        // points to.
        const auto type = fs::symlink_status(path).type();
        tv::Log::BeginCapture();
        Player::Load();
        EXPECT_FALSE(Player::mTutorial) << "nothing was read";
        Player::mTutorial = true;
        EXPECT_FALSE(Player::Save());
        tv::Log::EndCapture();
        EXPECT_EQ(fs::symlink_status(path).type(), type) << "never written over";
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        ::chmod(path.c_str(), 0644);
        fs::remove_all(path, ec);
    }
}

// A kill at any point of a save's commit: the next start finds every file of one save, the old or
// the new, and no temporary file.
TEST_F(SaveDamage, AKillBetweenTheRenamesOfASaveSetLeavesOneWholeSave) {
    const std::vector<std::string> files = {"A.dat", "B.dat", "C.dat"};
    // In a child process, which ends as if killed: before its commit (-2), after the commit's
    // journal (0) or after that many renames; -1 saves whole.
    auto saveAll = [&](int generation, int kill) {
        // The child works on a copy of the static state. The set it leaves open and the hook it
        // installs end with it, and the parent can load as if nothing had been started.
        const pid_t child = ::fork();
        if (child == 0) {
            // done is the number of renames finished so far. _exit runs no destructors and no exit
            // handlers, so nothing is tidied up, as with a real kill.
            tv::FileSet::afterRename = [kill](size_t done) {
                if (static_cast<int>(done) == kill) ::_exit(0);
            };
            Data::BeginSet();
            for (const auto& file : files) {
                Data::Prepare();
                Data::AddGroup("Main");
                // Each file holds just the number of its save, so a mixture of two saves shows as
                // two different numbers.
                Data::AddData("Set", generation);
                Data::Save(file);
            }
            // The files of the set have been written, but no commit has begun, so the first save
            // must still be the valid one.
            if (kill == -2) ::_exit(0);
            Data::CommitSet();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    };
    // With three files this runs from -2 to 3: no commit, a whole save, the journal alone, and
    // one, two or three renames.
    for (int kill = -2; kill <= static_cast<int>(files.size()); ++kill) {
        SCOPED_TRACE(kill);
        TestFolder folder; // a new start in a folder of its own
        saveAll(1, -1);
        saveAll(2, kill);
        tv::Log::BeginCapture();
        std::set<int> generations;
        for (const auto& file : files) {
            // Nothing but loading happens after the kill, so an interrupted save has to be
            // finished by the loads themselves.
            ASSERT_TRUE(Data::Load(file));
            generations.insert(Data::mGroups.at(0).mItems.at(0).GetInt(0));
        }
        const int finished = tv::Log::CountCaptured("last save was interrupted");
        tv::Log::EndCapture();
        ASSERT_EQ(generations.size(), 1u) << "every file from one save";
        EXPECT_EQ(*generations.begin(), kill == -2 ? 1 : 2) << "once its journal is written a save lands";
        // Three loads give one message, so the work is done once. A kill after the third rename
        // counts as interrupted too, although the files are already in place.
        EXPECT_EQ(finished, kill >= 0 ? 1 : 0);
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        EXPECT_FALSE(fs::exists(folder.Path() + tv::FileSet::kJournal));
    }
}

TEST_F(SaveDamage, ACutFileLosesItsLastRecordOnly) {
    const std::string text = "|Main^Cash:5000:30^Level:4|Options^Music:0.5^Quality:2|X";
    // The first cut removes the X but leaves the bar before it, which closes the Quality record.
    // The second removes the bar as well. The last two end after "Quality:" and inside the name,
    // at "Qua".
    for (size_t cut : {text.size() - 1, text.size() - 2, text.find("Quality") + 8, text.find("Quality") + 3}) {
        SCOPED_TRACE(cut);
        Player::ResetToDefaults();
        // The key and the first cut characters remain. Under this key each of them takes two
        // bytes, so the cut falls between units.
        const std::string bytes = Scramble(text, 0x2A1).substr(0, 2 * (cut + 1));
        Write("Main.dat", bytes);
        Player::Load();
        EXPECT_TRUE(Data::IsDamaged("Main.dat"));
        EXPECT_EQ(Player::mCash, 5000);
        EXPECT_EQ(Player::mLevel, 4);
        EXPECT_FLOAT_EQ(Player::mMusic, 0.5f);
        // "Quality:2" may have been "Quality:21": a cut record is never read.
        EXPECT_EQ(Player::mQuality, cut == text.size() - 1 ? 2 : 1);
    }
}

TEST_F(SaveDamage, AnyKeyThatGivesTextIsAccepted) {
    const std::string text = "|Main^Cash:777:3^Level:2|X";
    // These include the last two-byte and the first three-byte character in UTF-8, U+07FF and
    // U+0800, and the neighbours of the surrogate range, U+D7FF and U+E000.
    for (char16_t key : {u'\u0080', u'\u03FF', u'\u0400', u'\u07FF', u'\u0800', u'\u3000', u'\uD7FF', u'\uE000',
                         u'\uFFFD', u'\uFFFF'}) {
        SCOPED_TRACE(static_cast<int>(key));
        Write("Main.dat", Scramble(text, key));
        tv::Log::BeginCapture();
        ASSERT_TRUE(Data::Load("Main.dat"));
        EXPECT_EQ(Data::mData, text);
        EXPECT_FALSE(Data::IsDamaged("Main.dat"));
        EXPECT_EQ(tv::Log::EndCapture().size(), 0u);
    }
    // Never a key: a byte-order mark, a non-character, surrogates (which UTF-8 cannot hold).
    for (char16_t key : {char16_t(0xFEFF), char16_t(0xFFFE), char16_t(0xD800), char16_t(0xDFFF)}) {
        SCOPED_TRACE(static_cast<int>(key));
        std::string bytes = Scramble(text, key);
        // Puts ED A0 80 in place of the key, the three-byte pattern of U+D800, which valid UTF-8
        // excludes. Both surrogate cases start with these bytes.
        if (key >= 0xD800 && key <= 0xDFFF) bytes = "\xED\xA0\x80" + bytes.substr(3);
        // The last three bytes are the closing X: under 0xFEFF it becomes 0xFEA7, which takes
        // three bytes.
        Write("Main.dat", bytes.substr(0, bytes.size() - 3)); // no end to take the key from
        EXPECT_FALSE(Data::Load("Main.dat"));
    }
}

TEST_F(SaveDamage, UnknownNamesAreLoggedOnceAndTheLastCopiesKept) {
    Write("Career.dat", Scramble("|Licences^Bogus:1^Bogus:1|Strange^A:1|Workshop^Main:2^Odd:1|W2^Bought:1|X", 0x155));
    tv::Log::BeginCapture();
    Career::Load();
    Career::Load();
    // The name stands twice in the file and the file is loaded twice, yet it is reported once, not
    // per record or per load.
    EXPECT_EQ(tv::Log::CountCaptured("Bogus"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Strange"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Odd"), 1);
    tv::Log::EndCapture();
    EXPECT_EQ(Career::mWorkshopSet, 2);

    // Five damaged versions saved over one after another: the newest three are kept.
    std::vector<std::string> versions;
    // Key and Odd value differ from version to version, so a copy can be recognised by its bytes
    // alone.
    for (int i = 0; i < 5; ++i) {
        versions.push_back(Scramble("|Workshop^Main:" + std::to_string(i % 2 + 1) + "^Odd:" + std::to_string(i) + "|X",
                                    static_cast<char16_t>(0x200 + i)));
        Write("Career.dat", versions.back());
        Career::Load();
        Career::Save();
    }
    // The newest copy has no number, and older ones move up to .2 and .3. Versions 0 and 1 have
    // dropped out.
    EXPECT_EQ(Bytes("Career.dat.damaged"), versions[4]);
    EXPECT_EQ(Bytes("Career.dat.2.damaged"), versions[3]);
    EXPECT_EQ(Bytes("Career.dat.3.damaged"), versions[2]);
    EXPECT_FALSE(fs::exists(Path("Career.dat.4.damaged")));
    // A sound file is written over without a copy.
    Career::Load();
    Career::Save();
    EXPECT_EQ(Bytes("Career.dat.damaged"), versions[4]);
}

TEST_F(SaveDamage, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* what;
        // Returns false when the case cannot be set up here, and the loop then skips it.
        bool (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"no permission",
         [](const std::string& p) {
             if (::geteuid() == 0) return false; // root reads everything
             tv::Files::WriteAtomic(p, Scramble("|Order^Type:1:0|X", 0x111));
             return ::chmod(p.c_str(), 0) == 0;
         }},
        {"a link that points at itself",
         [](const std::string& p) {
             std::error_code ec;
             // The target is just the file name, which is resolved in the link's own folder. The
             // link thus leads back to itself, and opening it fails.
             fs::create_symlink(fs::path(p).filename(), p, ec);
             return !ec;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("Orders.dat");
        std::error_code ec;
        fs::remove(path, ec);
        if (!c.make(path)) continue;
        tv::Log::BeginCapture();
        Order::Load();
        EXPECT_FALSE(Order::Save());
        EXPECT_FALSE(Order::Save());
        // The second refusal adds no line, so a game that goes on trying to save does not fill the
        // log.
        EXPECT_EQ(tv::Log::CountCaptured("Orders.dat"), 2) << "one line on reading, one on the first save";
        tv::Log::EndCapture();
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        const auto status = fs::symlink_status(path);
        // The path must still be a link, or still be closed to its owner. A save that had gone
        // through would have left an ordinary readable file.
        EXPECT_TRUE(fs::is_symlink(status) || (status.permissions() & fs::perms::owner_read) == fs::perms::none);
        ::chmod(path.c_str(), 0644);
    }
}

TEST_F(SaveDamage, ASaveSetLandsWholeOrNotAtAll) {
    auto save = [](const std::string& file, int cash) {
        Data::Prepare();
        Data::AddGroup("Main");
        Data::AddData("Cash", cash);
        return Data::Save(file);
    };
    auto cash = [](const std::string& file) {
        Data::Load(file);
        // -1 stands for a file that gave no record, which none of the values saved here can be
        // mistaken for.
        return Data::mGroups.empty() || Data::mGroups[0].mItems.empty() ? -1 : Data::mGroups[0].mItems[0].GetInt(0);
    };
    ASSERT_TRUE(save("A.dat", 1));
    ASSERT_TRUE(save("B.dat", 1));

    // Until the set is committed every target holds its old text.
    Data::BeginSet();
    ASSERT_TRUE(save("A.dat", 2));
    ASSERT_TRUE(save("B.dat", 2));
    // Loading reads the target even while newer text for it is waiting in A.dat.tmp.
    EXPECT_EQ(cash("A.dat"), 1);
    EXPECT_EQ(cash("B.dat"), 1);
    EXPECT_TRUE(fs::exists(Path("A.dat.tmp")));
    EXPECT_TRUE(Data::CommitSet());
    EXPECT_EQ(cash("A.dat"), 2);
    EXPECT_EQ(cash("B.dat"), 2);
    EXPECT_FALSE(fs::exists(Path("A.dat.tmp")));

    // One file of the set fails: none of them changes.
    ASSERT_TRUE(tv::Files::MakeDirs(Path("B.dat.tmp")));
    // The folder at B.dat.tmp blocks that file's temporary copy. A can still be written, but its
    // text must not land without B's.
    Data::BeginSet();
    save("A.dat", 3);
    tv::Log::BeginCapture();
    EXPECT_FALSE(save("B.dat", 3));
    // A refused commit still ends the set. Otherwise the last save of this test would be held back
    // instead of landing at once.
    EXPECT_FALSE(Data::CommitSet());
    tv::Log::EndCapture();
    EXPECT_EQ(cash("A.dat"), 2);
    EXPECT_EQ(cash("B.dat"), 2);
    EXPECT_FALSE(fs::exists(Path("A.dat.tmp")));

    // Outside a set a save lands at once.
    ASSERT_TRUE(save("A.dat", 4));
    EXPECT_EQ(cash("A.dat"), 4);
}

TEST_F(SaveDamage, NumbersAreRangeCheckedWhereTheyEnter) {
    Write("Version.dat", Scramble("|Main^Version:1.0^Time:2147483647|X", 0x101));
    Player::LoadVersion();
    // The highest int is a valid time and is kept as it is.
    EXPECT_EQ(Player::mTime, INT_MAX);

    const std::string job =
        "|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0^Time:25"
        "^Available:AVAIL^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached";
    // The time is held within 0 to 899: numbers below go to 0, the highest int to 899, and 812
    // stays.
    const std::pair<const char*, int> cases[] = {{"-2147483648", 0}, {"2147483647", 899}, {"-1", 0}, {"812", 812}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        NewProcess();
        std::string plain = job;
        plain.replace(plain.find("AVAIL"), 5, text);
        Write("Orders.dat", Scramble(plain + "|X", 0x123));
        Order::Load();
        ASSERT_EQ(Order::mList.size(), 1u);
        EXPECT_EQ(Order::mList[0]->mAvailableTime, expected);
        // Counted down each second until it goes: never below zero.
        for (int i = 0; i < 3; ++i) OrderBoard::UpdateTime();
        // A job whose time has run out may have left the list by now, so just those that remain
        // are checked.
        for (const auto& order : Order::mList) EXPECT_GE(order->mAvailableTime, 0);
    }
}

// What a damaged file gave is saved so that it reads back the same and undamaged.
TEST_F(SaveDamage, WhatADamagedFileGaveIsWrittenSoThatItReadsBackTheSame) {
    struct Case {
        const char* file;
        std::string plain;
        std::function<void()> load, save;
    };
    // In the first row Version has no value. In the second L1 is marked as not bought, yet it
    // loads as bought, and the groups for the workshop and the tools are absent.
    const Case cases[] = {
        {"Version.dat", "|Main^Version^Time:5|X", Player::LoadVersion, [] { Player::Save(); }},
        {"Career.dat", "|Licences^L1:0^L2:1|X", Career::Load, Career::Save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        NewProcess();
        Write(c.file, Scramble(c.plain, 0x111));
        c.load();
        c.save();
        // The text after the first repair is the measure. If the second save gave another text,
        // each start would change the file again.
        const std::string first = Plain(Bytes(c.file));
        // The second load begins from default state, so it can rely on nothing but the repaired
        // file.
        NewProcess();
        c.load();
        EXPECT_FALSE(Data::IsDamaged(c.file));
        c.save();
        EXPECT_EQ(Plain(Bytes(c.file)), first);
    }
    EXPECT_EQ(Player::mVersion, "1.0");
    EXPECT_TRUE(Career::GetLicence("L1")->mBought);
    EXPECT_TRUE(Career::GetLicence("L2")->mBought);
}

// The counters of a running game saturate at the edges of what a file may hold.
TEST(SaveDamageRun, CountersFromTheFilesNeverOverflow) {
    // There is no fixture here, so the test has to call NewProcess itself, before the files are
    // written and after the game has shut down.
    TestFolder folder;
    NewProcess();
    ASSERT_TRUE(tv::Files::WriteAtomic(folder.Path() + "Version.dat", Scramble("|Main^Version:1.0^Time:2147483647|X", 0x101)));
    ASSERT_TRUE(tv::Files::WriteAtomic(folder.Path() + "Main.dat", Scramble("|Tutorial^Main:1|X", 0x102)));
    ASSERT_TRUE(tv::Files::WriteAtomic(
        folder.Path() + "Orders.dat",
        Scramble("|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0"
                 "^Time:25^Available:-2147483648^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached|X",
                 0x103)));
    tv::RunOptions o;
    o.dataDir = folder.Path();
    o.seed = 5;
    o.dt = 0.02f;
    auto hooks = GameHooks();
    hooks.firstScene = "Main";
    ASSERT_TRUE(tv::Runner::StartHeadless(o, hooks));
    // 250 frames of 0.02 seconds are five seconds of play, so counters that move once a second are
    // pushed several times while they stand at their limits.
    for (int i = 0; i < 250; ++i) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(0.02f);
    }
    EXPECT_TRUE(Level::mLoaded);
    EXPECT_EQ(Player::mTime, INT_MAX);
    for (const auto& order : Order::mList) EXPECT_GE(order->mAvailableTime, 0);
    // Pausing makes the game save, so the extreme values are also written out. It has to happen
    // while the game is still running.
    tv::SceneManager::BroadcastPause(true);
    tv::Runner::Shutdown();
    Player::mTutorial = false;
    NewProcess();
}

// A few hundred random bit flips, cuts and bytes over a full set of save files: every start reads
// without a crash, every untouched file comes back unchanged, and every damaged file that is saved
// over was kept aside first (or reads as a sound file whose damage no reader can tell).
TEST_F(SaveDamage, RandomDamageAcrossTheSaveFiles) {
    // A played game: money, a bought licence, statistics, jobs on the boards, the lift and the parking.
    Write("Version.dat", Scramble("|Main^Version:1.0^Time:5000|X", 0x190));
    Write("Tasks.dat", Scramble("|Tasks^C4:3:0:0^ML:2:1:0:9|Data^Time:206|X", 0x1A4));
    Write("Main.dat", Scramble("|Main^Cash:123456:78^Level:6^Points:900:40:120^Info:0:0^Native:1:0^Advertising:1"
                               "^New:1:0:1|Tutorial^Main:1^Toolbox:1^Vulcanization:0^Repair:1^Computer:0"
                               "^AirConditioning:0^FanBelt:1|Options^Music:0.3^Sound:0.6^Quality:2|X",
                               0x2F0));
    Write("Orders.dat",
          Scramble("|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0"
                   "^Time:25^Available:812^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached"
                   "|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:6^Player:14^Cash:330^Price:15230^Costs:0"
                   "^New:0^Time:0^Available:700^Services:K3^Unit:C3K19:0:4:4:0:2^Unit:C3K31:12:1:1:1:2^UnitsDetached"
                   "|Order^Type:1:1^Car:0^Color:140:100:10^Client:12^Level:1^Player:4^Cash:60^Price:0^Costs:0^New:1"
                   "^Time:12.25^Available:800^Services:K9^Unit:C1K18:10:1:1:1:2^Unit:C1K30:9:1:1:0:2"
                   "^UnitsDetached:C1K16:C1K17"
                   "|Data^TimeClient:12^TimeAuction:25|X",
                   0x35A));
    LoadAll();
    // Achievements.dat, Career.dat and TaskData.dat are not written above and come from the save
    // that follows. Counts and licences are filled in first, so that those files too hold
    // something to lose.
    for (auto& a : Achievement::mList) a->mCount = 4321;
    for (auto& l : Career::mLicences) l->mBought = true;
    Career::mToolboxSet = 3;
    SaveAll();
    // Read and written once more: the files the game itself now writes back unchanged.
    NewProcess();
    LoadAll();
    SaveAll();
    // pristine holds the bytes to be damaged, plain the decoded text to compare with, so that the
    // comparison does not depend on the key a save used.
    std::map<std::string, std::string> pristine, plain;
    for (const auto& f : kFiles) {
        pristine[f] = Bytes(f);
        plain[f] = Plain(pristine[f]);
        ASSERT_FALSE(plain[f].empty()) << f;
    }
    // A pass without damage must change nothing. Otherwise a difference found in the rounds below
    // could not be put down to the damage.
    NewProcess();
    LoadAll();
    SaveAll();
    for (const auto& f : kFiles) ASSERT_EQ(Plain(Bytes(f)), plain[f]) << f << " is not read back as written";

    // The seed is fixed, so a failing round can be repeated. The standard leaves the
    // distribution's method open, so another standard library may draw other damage.
    std::mt19937 rng(20261227);
    // Gives 0 to n - 1. n must not be 0, since n - 1 would then wrap round to the largest size_t.
    auto draw = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    int damages = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& f : kFiles) {
            Write(f, pristine[f]);
            for (const auto& extra : {f + ".damaged", f + ".2.damaged", f + ".3.damaged"}) tv::Files::Remove(Path(extra));
        }
        std::map<std::string, std::string> damaged;
        // One to three draws. The same file may come up twice, and its damage then adds to what it
        // already has.
        const size_t files = 1 + draw(3);
        for (size_t k = 0; k < files; ++k) {
            const std::string& f = kFiles[draw(kFiles.size())];
            std::string bytes = damaged.count(f) ? damaged[f] : pristine[f];
            // One to four changes. A cut at position 0 leaves no bytes, and the loop has to stop
            // there because draw needs at least one.
            for (size_t m = 1 + draw(4); m > 0 && !bytes.empty(); --m, ++damages) {
                const size_t at = draw(bytes.size());
                // Flips one bit, cuts the file, overwrites a byte or inserts one. An overwrite can
                // hit upon the byte already there, so a file listed as damaged may be equal to the
                // pristine one.
                switch (draw(4)) {
                case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << draw(8))); break;
                case 1: bytes.resize(at); break;
                case 2: bytes[at] = static_cast<char>(draw(256)); break;
                default: bytes.insert(at, 1, static_cast<char>(draw(256))); break;
                }
            }
            damaged[f] = bytes;
            Write(f, bytes);
        }

        NewProcess();
        tv::Log::BeginCapture();
        LoadAll();
        SaveAll();
        tv::Log::EndCapture();

        // Accepts three outcomes: a copy with exactly the damaged bytes, a file that was not
        // written over, or one written over without a copy whose shape equals the pristine file's.
        // The last is damage to values alone, which a reader cannot notice.
        auto expectKeptAside = [&] {
            for (const auto& [f, bytes] : damaged) {
                SCOPED_TRACE(f);
                if (fs::exists(Path(f + ".damaged"))) {
                    EXPECT_EQ(Bytes(f + ".damaged"), bytes);
                } else if (Bytes(f) != bytes) {
                    EXPECT_EQ(Shape(bytes), Shape(pristine[f]))
                        << "written over without a copy, yet its damage shows: " << Plain(bytes);
                }
            }
        };
        for (const auto& f : kFiles) {
            // A tasks file that lost its tasks brings new offers, which the choice counters record.
            if (f == "TaskData.dat" && damaged.count("Tasks.dat")) continue;
            // Damage must stay in its own file: the others have to come back with the same text
            // and without a copy.
            if (!damaged.count(f)) {
                EXPECT_EQ(Plain(Bytes(f)), plain[f]) << f << ": an untouched file changed";
                EXPECT_FALSE(fs::exists(Path(f + ".damaged"))) << f;
            }
        }
        expectKeptAside();

        // Now and then the whole game starts on the same damage and saves when paused.
        if (round % 5 != 0) continue;
        for (const auto& f : kFiles) {
            // SaveAll has already replaced the damaged files, so they are put back for the second
            // start.
            Write(f, damaged.count(f) ? damaged[f] : pristine[f]);
            tv::Files::Remove(Path(f + ".damaged"));
            tv::Files::Remove(Path(f + ".2.damaged"));
        }
        NewProcess();
        tv::RunOptions o;
        o.dataDir = mFolder.Path();
        o.seed = static_cast<uint64_t>(round + 1);
        o.dt = 0.02f;
        auto hooks = GameHooks();
        hooks.firstScene = "Main";
        ASSERT_TRUE(tv::Runner::StartHeadless(o, hooks));
        // 70 frames of 0.02 seconds are 1.4 seconds, within which the level has to be loaded.
        for (int i = 0; i < 70; ++i) {
            tv::Input::BeginFrame();
            tv::Runner::Frame(0.02f);
        }
        EXPECT_TRUE(Level::mLoaded);
        tv::SceneManager::BroadcastPause(true);
        tv::Runner::Shutdown();
        // Judged after the pause, because that is when the running game writes over the files.
        expectKeptAside();
        tv::Log::SetEcho(false);
    }
    // 50 rounds with about two files and two or three changes each give some 250 changes. The
    // limit of 200 makes sure that the rounds really did damage.
    EXPECT_GE(damages, 200);
}

} // namespace
