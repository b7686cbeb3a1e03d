// Writes the seed corpora of the save-file targets with the game's own writers:
//   fuzz_seeds CORPUS_FOLDER     (fuzz/corpus)
// A few valid files per save file, the same text in damaged forms, and every one of them also
// as a seed of the save-record reader.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SaveSupport.h"
#include "game/career/Licence.h"
#include "game/minigames/Tool.h"

namespace {

namespace fs = std::filesystem;

// Root of the corpora; main sets it before the first Put, which builds its paths from it.
fs::path gOut;

// Writes one seed twice: into the target's own folder and into the shared data folder, so
// save_main/default also becomes data/save_main-default. The prefix keeps equal seed names of
// different targets from overwriting each other there. Binary mode keeps line endings from being
// translated.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(gOut / target);
    fs::create_directories(gOut / "data");
    std::ofstream(gOut / target / name, std::ios::binary) << bytes;
    std::ofstream(gOut / "data" / (target + "-" + name), std::ios::binary) << bytes;
}

// The file the writer left, and damaged copies of it.
void Keep(const std::string& target, const std::string& file, const std::string& name) {
    const std::string bytes = fuzz::Read(file);
    Put(target, name, bytes);
    // Only the default seed gets damaged copies; any other name ends with the intact file.
    if (name != "default") return;
    Put(target, "bom", "\xEF\xBB\xBF" + bytes);
    // More than 8 bytes keeps every edit below in range. For 30 bytes, no-key starts at byte 2,
    // cut keeps the first 15 and bad-byte overwrites byte 10.
    if (bytes.size() > 8) {
        Put(target, "no-key", bytes.substr(2));
        Put(target, "cut", bytes.substr(0, bytes.size() / 2));
        std::string bad = bytes;
        // 0xFF cannot occur in valid UTF-8, so this spoils the encoding wherever it lands.
        bad[bad.size() / 3] = '\xFF';
        Put(target, "bad-byte", bad);
    }
}

// A plain save text written as the game writes it.
void Text(const std::string& target, const std::string& file, const std::string& name, const std::string& text) {
    // Same order as the game's writers: Prepare, fill mData, Save. Keep then reads the file back,
    // so the seed has its on-disk form.
    Data::Prepare();
    Data::mData = text;
    Data::Save(file);
    Keep(target, file, name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    gOut = argv[1];
    fuzz::Start();
    // A fixed seed makes the choices drawn from tv::Random repeat from run to run.
    tv::Random::Seed(7);

    fuzz::NewProcess();
    // The writers run before the first Keep, because Keep only picks up files already on disk.
    // Player::Save accounts for both Main.dat and Version.dat.
    Player::Save();
    // Load creates the records when the list is empty; saving an empty list would give a group
    // without records.
    Achievement::Load();
    Achievement::Save();
    Career::Save();
    TaskData::Save();
    Task::Save();
    Order::Save();
    Keep("save_main", "Main.dat", "default");
    Keep("save_version", "Version.dat", "default");
    Keep("save_achievements", "Achievements.dat", "default");
    Keep("save_career", "Career.dat", "default");
    Keep("save_taskdata", "TaskData.dat", "default");
    Keep("save_tasks", "Tasks.dat", "default");
    Keep("save_jobs", "Orders.dat", "default");

    // A player some way into the game.
    Player::mCash = 5000;
    Player::mCoins = 30;
    Player::mLevel = 4;
    Player::mPointsLevelUp = 2;
    Player::mPointsLevelUpStep = 60;
    Player::mQuality = 2;
    Player::mMusic = 0.5f;
    Player::mTutorial = Player::mTutorialToolbox = true;
    Player::mVersion = "1.3";
    Player::mTime = 3600;
    Player::Save();
    Keep("save_main", "Main.dat", "played");
    Keep("save_version", "Version.dat", "played");
    // Every second statistic gets ten times its index: 0, 20, 40 and so on. The ones between keep
    // their count.
    for (size_t i = 0; i < Achievement::mList.size(); i += 2) Achievement::mList[i]->mCount = static_cast<int>(i) * 10;
    Achievement::Save();
    Keep("save_achievements", "Achievements.dat", "played");
    for (auto& l : Career::mLicences) l->mBought = true;
    if (!Career::mTools.empty()) Career::mTools[0]->mBought = true;
    Career::mWorkshopSet = 2;
    Career::mToolboxSet = 3;
    Career::Save();
    Keep("save_career", "Career.dat", "played");
    // A fraction inside the 0..360 range that the Tasks.dat target checks.
    Task::mTimeNew = 42.5f;
    Task::Save();
    Keep("save_tasks", "Tasks.dat", "played");
    TaskData::mLevelCareer = 3;
    TaskData::mLevelMaster = 2;
    TaskData::Save();
    Keep("save_taskdata", "TaskData.dat", "played");

    // Four Order groups and a Data group. The first two detach no units, the third detaches C1K16
    // and C1K17, which have no Unit record there, and the fourth detaches C5S9, which does have
    // one.
    Text("save_jobs", "Orders.dat", "jobs",
         "|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0^Time:25"
         "^Available:812^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached"
         "|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:6^Player:14^Cash:330^Price:15230^Costs:0^New:0^Time:0"
         "^Available:700^Services:K3^Unit:C3K19:0:4:4:0:2^Unit:C3K31:12:1:1:1:2^UnitsDetached"
         "|Order^Type:1:1^Car:0^Color:140:100:10^Client:12^Level:1^Player:4^Cash:60^Price:0^Costs:0^New:1^Time:12.25"
         "^Available:800^Services:K9^Unit:C1K18:10:1:1:1:2^Unit:C1K30:9:1:1:0:2^UnitsDetached:C1K16:C1K17"
         "|Order^Type:2:2^Car:4^Color:0:70:0^Client:0^Level:10^Player:2^Cash:330^Price:17000^Costs:16000^New:1^Time:0"
         "^Available:611^Services:S5:R1^Unit:C5S9:0:4:4:1:1^Unit:C5R1:50:2:2:0:3^UnitsDetached:C5S9"
         "|Data^TimeClient:12^TimeAuction:25");
    // Awkward values in one text: a plus sign, level 0, a negative number, a decimal comma, nan, a
    // quality of 7 outside 0..2 and a group named Extra.
    Text("save_main", "Main.dat", "odd",
         "|Main^Cash:+5000:30:9^Level:0^Points:1:2:-60^Info:1|Options^Music:1,5^Sound:nan^Quality:7|Extra^A:1");
    // Time is given twice, as 400 and as 1e3, both above the limit of 360 checked after a load.
    Text("save_tasks", "Tasks.dat", "odd", "|Tasks^T1:3:1:0|Data^Time:400|Data^Time:1e3");
    std::printf("seeds written to %s\n", gOut.string().c_str());
    fuzz::RemoveFolder();
    return 0;
}
