/*
 * Holds the player's money, level, options and progress flags as static state, and changes, saves,
 * loads and resets them. Changes to cash, coins and points made through the setters are written to
 * the Ledger and reported to the feed, and most of them end by redrawing the top through a hook.
 * Points also drive the level, whose flag ShowInfo later turns into a pop-up. Save and Load pass
 * the state through the shared Data buffer, one file at a time, and match the values of a record
 * by position. The feed and the hooks are optional and are tested before use.
 */
#include "game/core/Player.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/core/Ledger.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <vector>

int Player::mCash = 20000;
int Player::mCoins = 25;
int Player::mLevel = 1;
int Player::mPoints = 0;
// Progress within the current level, while mPoints is the total. A level-up takes the step off
// this one and leaves mPoints alone.
int Player::mPointsLevelUp = 0;
// Has to fit the starting level: level 1 times mLevelStep of 50.
int Player::mPointsLevelUpStep = 50;
int Player::mLevelStep = 50;
int Player::mWorkshopBonus = 0;
float Player::mMusic = 0.2f;
float Player::mSound = 0.75f;
int Player::mQuality = 1;
// Save and Load leave these references alone; ResetToDefaults empties them, and the dump shows
// just whether each is set.
tv::Ref<Workshop> Player::mWorkshop;
tv::Ref<Vulcanization> Player::mVulcanization;
tv::Ref<Toolbox> Player::mToolbox;
tv::Ref<SingleCar> Player::mCar;
tv::Ref<ToolScrew> Player::mToolScrew;
tv::Ref<FanBeltGame> Player::mFanBelt;
tv::Ref<ComputerGame> Player::mComputer;
tv::Ref<AirConditioning> Player::mAirConditioning;
tv::Ref<UnitRepair> Player::mUnitRepair;
bool Player::mInfoLevel = false;
bool Player::mInfoTask = false;
bool Player::mInfoAchievement = false;
bool Player::mTutorial = false;
bool Player::mTutorialToolbox = false;
bool Player::mTutorialVulcanization = false;
bool Player::mTutorialRepair = false;
bool Player::mTutorialComputer = false;
bool Player::mTutorialAirConditioning = false;
bool Player::mTutorialFanBelt = false;
bool Player::mMiniGame = false;
int Player::mDetachByWrench = 0;
std::string Player::mVersion = "1.0";
int Player::mTime = 0;
bool Player::mFacebook = false;
bool Player::mRank = false;
bool Player::mAdvertising = true;
bool Player::mNewTasks = false;
bool Player::mNewOrders = false;
bool Player::mNewAuctions = false;
// What to run when a purchase by coins is not made. BuyByCoins replaces it on each call, also when
// the purchase then succeeds.
Player::CoinsBuyEvent Player::onCoinsResignation;
// Not owned here. While it is null, events are dropped rather than queued, and GetHighscore gives
// 0.
PlayerFeed* Player::feed = nullptr;

// Calling an empty std::function throws, so the code below tests each of these hooks first.
// ResetToDefaults does not detach them.
std::function<void()> Player::onRefreshTop;
std::function<void()> Player::onSetNewTop;
std::function<bool()> Player::isPanelShown;
std::function<void()> Player::onShowLevel;
std::function<void(const std::shared_ptr<Task>&)> Player::onShowTask;
std::function<void(const std::shared_ptr<Achievement>&)> Player::onShowAchievement;
std::function<void(const std::string&, int)> Player::onReportAchievement;
std::function<void(int)> Player::onApplyQuality;
std::function<void(float, float)> Player::onApplySounds;

namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Saturating sum: the addition is done in 64 bits, so a balance near INT_MAX stops there instead
// of wrapping to a negative one.
int Add(int a, int64_t b) { return Clamp(static_cast<int64_t>(a) + b); }

// Points needed for the step after reaching `level`.
int LevelStep(int level) { return Clamp(std::max<int64_t>(1, static_cast<int64_t>(level) * Player::mLevelStep)); }

void RefreshTop() {
    if (Player::onRefreshTop) Player::onRefreshTop();
}

void SetNewTop() {
    if (Player::onSetNewTop) Player::onSetNewTop();
}

} // namespace

// ---------------------------------------------------------------- money, points, level

void Player::SetCash(int value) { SetCash(value, 0); }

// Adds to the balance rather than replacing it. The second amount is paid out but does not count
// as earned: SetCash(500, 200) raises the cash by 700 and reports 500 to the feed. A second amount
// of -1 is a marker, not money, and selects the quiet path.
void Player::SetCash(int value, int valueNoAchievement) {
    const int before = mCash;
    if (valueNoAchievement == -1) {
        mCash = Add(mCash, value);
        // The quiet path tells neither the feed nor the top. The difference of the balances is
        // recorded instead of value, so an addition cut off at the int limit is entered as what
        // was really added.
        Ledger::Record(static_cast<int64_t>(mCash) - before, 0, 0);
        return;
    }
    if (value > 0 && feed) feed->CashEarned(value);
    mCash = Add(mCash, static_cast<int64_t>(value) + valueNoAchievement);
    // Spending has a negative value, which max turns into 0 earned, while the cash figure still
    // shows the loss.
    Ledger::Record(static_cast<int64_t>(mCash) - before, 0, 0, std::max(0, value));
    RefreshTop();
}

// Adds to the balance; a negative value spends. Just gains are reported to the feed, so paying in
// BuyByCoins does not count as negative earnings.
void Player::SetCoins(int value) {
    if (value > 0 && feed) feed->CoinsEarned(value);
    const int before = mCoins;
    mCoins = Add(mCoins, value);
    Ledger::Record(0, static_cast<int64_t>(mCoins) - before, 0);
    RefreshTop();
}

void Player::SetPoints(int points) {
    // Worked out before mPoints changes, since the entry is the new total, after saturation, less
    // the old one.
    Ledger::Record(0, 0, static_cast<int64_t>(Add(mPoints, points)) - mPoints);
    mPoints = Add(mPoints, points);
    mPointsLevelUp = Add(mPointsLevelUp, points);
    // Levels are settled before the feed hears of the points, so PointsEarned already sees the new
    // level and the remaining progress.
    CheckLevelUp();
    if (feed) feed->PointsEarned(points);
    RefreshTop();
}

void Player::CheckLevelUp() {
    // A step of 0 or less would let the loop below raise levels without using up any progress.
    if (mPointsLevelUpStep <= 0) mPointsLevelUpStep = LevelStep(mLevel);
    // A gain worth several levels raises every one of them.
    while (mPointsLevelUp >= mPointsLevelUpStep && mLevel < INT_MAX) {
        // From level 1 with a step of 50, a progress of 180 gives level 2 with 130 left and a step
        // of 100, then level 3 with 30 left and a step of 150, where it stops. LevelStep returns
        // at least 1, so progress shrinks on each round.
        ++mLevel;
        mPointsLevelUp -= mPointsLevelUpStep;
        mPointsLevelUpStep = LevelStep(mLevel);
        mInfoLevel = true;
        // Called once per level, after level, progress and step agree again, so a feed that reads
        // them or grants more points here meets a consistent state.
        if (feed) feed->LevelReached(mLevel);
    }
}

// Load restores the progress without checking it, so progress that already reaches the step
// becomes levels here.
void Player::Init() { CheckLevelUp(); }

// Uses the feed's own counters, not mPoints. 5000 points, rank 2, 10 tasks, 4 auctions and 6
// services give 5000 + 2000 + 200 + 40 + 30 = 7270.
int Player::GetHighscore() {
    if (!feed) return 0;
    PlayerFeed::Totals t = feed->Counted();
    // Each counter is cut to the int range first, so the weighted sum stays within 64 bits.
    auto term = [](int64_t count, int64_t weight) { return static_cast<int64_t>(Clamp(count)) * weight; };
    return Clamp(term(t.points, 1) + term(t.workshopRank, 1000) + term(t.tasks, 20) + term(t.auctions, 10) +
                 term(t.services, 5));
}

// The value is a raise, added to the bonus so far, and the feed gets the raise rather than the new
// sum.
void Player::SetWorkshopRank(int value) {
    mWorkshopBonus = Add(mWorkshopBonus, value);
    if (feed) feed->WorkshopRankRaised(value);
}

// ---------------------------------------------------------------- coins

void Player::BuyByCoins(int coins, CoinsBuyEvent buy, CoinsBuyEvent resignation) {
    // Stored before the balance is looked at, because the refusal branch below runs it from the
    // static and not from the parameter.
    onCoinsResignation = std::move(resignation);
    if (mCoins >= coins) {
        // A balance equal to the price is enough. The coins are taken before buy runs, so the
        // callback sees the reduced balance, and nothing here gives them back afterwards.
        SetCoins(-coins);
        if (buy) buy();
    } else {
        OnBuyMoreCoinsResignation();
    }
}

void Player::OnBuyMoreCoinsResignation() {
    // The callback stays stored after the call, so calling this again runs it again.
    if (onCoinsResignation) onCoinsResignation();
}

// ---------------------------------------------------------------- progress hooks

void Player::SetOrder(const std::shared_ptr<Order>& order) {
    // This hook and those down to SetToolBought just forward the event. They change no money,
    // points or pop-up flags themselves; any such effect has to come from the feed.
    if (feed) feed->OrderDone(order);
}

void Player::SetRepaired(Unit* unit) {
    if (feed) feed->UnitRepaired(unit);
}

void Player::SetReplaced(Unit* unit) {
    if (feed) feed->UnitReplaced(unit);
}

void Player::SetVulcanized() {
    if (feed) feed->TyreVulcanized();
}

void Player::SetTask() {
    if (feed) feed->TaskDone();
}

void Player::SetAuction() {
    if (feed) feed->AuctionDone();
}

void Player::SetLicenceBought(const std::shared_ptr<Licence>& licence) {
    if (feed) feed->LicenceBought(licence);
}

void Player::SetBuildingBought(const std::shared_ptr<Building>& building) {
    if (feed) feed->BuildingBought(building);
}

void Player::SetToolBought(const std::shared_ptr<Tool>& tool) {
    if (feed) feed->ToolBought(tool);
}

// ---------------------------------------------------------------- options

void Player::SetQuality() {
    // An index outside 0 to 2 is ignored without being corrected; Load is what brings a stored one
    // back into range. Load does not call this function, though it does call SetSounds.
    if (mQuality < 0 || mQuality > 2) return;
    if (onApplyQuality) onApplyQuality(mQuality);
}

void Player::SetSounds() {
    if (onApplySounds) onApplySounds(mMusic, mSound);
}

// ---------------------------------------------------------------- pop-ups

void Player::ShowInfo() {
    // One call shows at most one pop-up, with levels before tasks and tasks before achievements.
    // An open panel or a mini game postpones them all, and the flags stay set for a later call.
    if (isPanelShown && isPanelShown()) return;
    if (mMiniGame) return;

    // The flag is not cleared here, and while it is set the task and achievement branches are not
    // reached.
    if (mInfoLevel) {
        if (onShowLevel) onShowLevel();
        return;
    }
    if (mInfoTask) {
        // Each call asks the feed for one task and leaves mInfoTask set, so several finished tasks
        // appear over several calls.
        if (auto task = feed ? feed->TakeShowingTask() : nullptr) {
            if (onShowTask) onShowTask(task);
            return;
        }
        // With no task left to show, the marker for new tasks is worked out afresh and the top
        // redrawn before the flag is dropped. Achievements wait for the next call because of the
        // return below.
        mNewTasks = feed && feed->AnyNewTask();
        SetNewTop();
        mInfoTask = false;
        return;
    }
    if (mInfoAchievement) {
        if (auto statistic = feed ? feed->TakeShowingStatistic() : nullptr) {
            if (onShowAchievement) onShowAchievement(statistic);
            // feed needs no test here: statistic is set only if there was one.
            if (onReportAchievement) onReportAchievement(feed->StatisticId(*statistic), 100);
            return;
        }
        // Reached when the feed has no further statistic, or when there is no feed.
        mInfoAchievement = false;
    }
}

void Player::SetTestData() {
    // Written straight to the fields, so neither the ledger nor the feed hears of it and the top
    // is not redrawn. Points, progress and step keep their values.
    mCash = 100000;
    mCoins = 10000;
    mLevel = 20;
}

// ---------------------------------------------------------------- files

bool Player::Save() {
    Data::Prepare();
    Data::AddGroup("Main");
    Data::AddData("Version", mVersion);
    Data::AddData("Time", mTime);
    // The result is kept rather than returned at once, so Main.dat is still written when this file
    // fails. The caller gets true when both succeeded.
    const bool version = Data::Save("Version.dat");

    Data::Prepare();
    Data::AddGroup("Main");
    // The order of the values is the file format: Load hands them to its fields by position, so a
    // new value belongs at the end here and in Load, where older files read it as 0.
    Data::AddData("Cash", mCash, mCoins);
    Data::AddData("Level", mLevel);
    Data::AddData("Points", mPoints, mPointsLevelUp, mPointsLevelUpStep);
    // mInfoAchievement is not written, so a pending achievement pop-up is not restored by Load.
    Data::AddData("Info", mInfoLevel, mInfoTask);
    Data::AddData("Native", mRank, mFacebook);
    Data::AddData("Advertising", mAdvertising);
    Data::AddData("New", mNewTasks, mNewOrders, mNewAuctions);
    Data::AddGroup("Tutorial");
    Data::AddData("Main", mTutorial);
    Data::AddData("Toolbox", mTutorialToolbox);
    Data::AddData("Vulcanization", mTutorialVulcanization);
    Data::AddData("Repair", mTutorialRepair);
    Data::AddData("Computer", mTutorialComputer);
    Data::AddData("AirConditioning", mTutorialAirConditioning);
    Data::AddData("FanBelt", mTutorialFanBelt);
    Data::AddGroup("Options");
    Data::AddData("Music", mMusic);
    Data::AddData("Sound", mSound);
    Data::AddData("Quality", mQuality);
    const bool main = Data::Save("Main.dat");
    return version && main;
}

namespace {

// The values of one record into its fields: an absent value reads as 0 (false), a malformed one
// drops the whole record (the fields keep what they had).
bool ReadInts(const DataItem& item, std::initializer_list<int*> fields) {
    Data::CheckCount(item, static_cast<int>(fields.size()));
    // Values are gathered here first and copied to the fields once all of them have parsed, so a
    // bad third value cannot leave the first two changed.
    std::vector<int> values(fields.size(), 0);
    // Values beyond the known fields are not read. A Points record holding just 120 and 20 sets
    // the step to 0, which Load then replaces.
    const int present = std::min(item.GetCount(), static_cast<int>(fields.size()));
    for (int i = 0; i < present; ++i)
        if (!Data::ReadInt(item, i, INT_MIN, INT_MAX, values[static_cast<size_t>(i)])) return false;
    size_t i = 0;
    for (int* field : fields) *field = values[i++];
    return true;
}

// A loaded figure outside its range is brought to the nearest end of it.
void KeepInRange(const char* what, int& field, int min, int max) {
    if (field >= min && field <= max) return;
    // A stored cash of -50 becomes 0, and a level of 0 becomes 1.
    const int kept = std::clamp(field, min, max);
    tv::Log::Warning(std::string("Main.dat: bad ") + what + " " + std::to_string(field) + ", using " + std::to_string(kept));
    Data::MarkDamaged();
    field = kept;
}

// Works by the same all-or-nothing rule as ReadInts: missing flags turn false, and one unreadable
// flag leaves all the fields as they were.
bool ReadBools(const DataItem& item, std::initializer_list<bool*> fields) {
    Data::CheckCount(item, static_cast<int>(fields.size()));
    // Not vector<bool>, which packs its elements into bits.
    std::vector<char> values(fields.size(), 0);
    const int present = std::min(item.GetCount(), static_cast<int>(fields.size()));
    for (int i = 0; i < present; ++i) {
        bool v = false;
        if (!Data::ReadBool(item, i, v)) return false;
        values[static_cast<size_t>(i)] = v;
    }
    size_t i = 0;
    for (bool* field : fields) *field = values[i++] != 0;
    return true;
}

bool ReadVolume(const DataItem& item, float& field) {
    Data::CheckCount(item, 1);
    if (item.GetCount() < 1) {
        // A record without a value means silence, while one that is no number keeps the present
        // volume. The range from 0 to 1 is checked later, in Load.
        field = 0.0f;
        return true;
    }
    float v = 0.0f;
    if (!Data::ParseFloat(item.GetString(0), v)) {
        Data::Damaged("record " + item.GetName() + " value \"" + item.GetString(0) + "\" is no number");
        return false;
    }
    field = v;
    return true;
}

} // namespace

void Player::LoadVersion() {
    Data::Load("Version.dat");
    for (const auto& group : Data::mGroups) {
        if (group.mName != "Main") {
            Data::UnknownGroup(group);
            continue;
        }
        for (const auto& item : group.mItems) {
            const std::string name = item.GetName();
            if (name == "Version") {
                // Without a value the version stays: an empty one would be written as no value.
                Data::CheckCount(item, 1);
                if (item.GetCount() > 0) mVersion = item.GetString(0);
            } else if (name == "Time") {
                Data::CheckCount(item, 1);
                int time = 0;
                // The limits are the whole int range, so a negative time is dealt with below,
                // where it becomes 0 with a warning.
                if (Data::ReadInt(item, 0, INT_MIN, INT_MAX, time)) {
                    if (time < 0) {
                        tv::Log::Warning("Version.dat: bad play time " + std::to_string(time) + ", using 0");
                        Data::MarkDamaged();
                        time = 0;
                    }
                    mTime = time;
                }
            } else {
                Data::UnknownRecord(group, item);
            }
        }
    }
}

void Player::Load() {
    // Both files are read through the shared Data::mGroups, so this one has to be finished before
    // Main.dat is loaded.
    LoadVersion();
    if (Data::Load("Main.dat")) {
        // Set before the records are read: a loaded Main.dat without a tutorial record counts the
        // tutorial flag as true, while a readable record still overrides it.
        mTutorial = true;
        for (const auto& group : Data::mGroups) {
            if (group.mName == "Main") {
                for (const auto& item : group.mItems) {
                    const std::string name = item.GetName();
                    // If a record name occurs twice, the later readable one wins, as each read
                    // overwrites the same fields.
                    if (name == "Cash") ReadInts(item, {&mCash, &mCoins});
                    else if (name == "Level") ReadInts(item, {&mLevel});
                    else if (name == "Points") ReadInts(item, {&mPoints, &mPointsLevelUp, &mPointsLevelUpStep});
                    else if (name == "Info") ReadBools(item, {&mInfoLevel, &mInfoTask});
                    else if (name == "Native") ReadBools(item, {&mRank, &mFacebook});
                    else if (name == "Advertising") ReadBools(item, {&mAdvertising});
                    else if (name == "New") ReadBools(item, {&mNewTasks, &mNewOrders, &mNewAuctions});
                    else Data::UnknownRecord(group, item);
                }
            } else if (group.mName == "Tutorial") {
                for (const auto& item : group.mItems) {
                    const std::string name = item.GetName();
                    // This Main is a record inside the Tutorial group and has nothing to do with
                    // the group of that name.
                    if (name == "Main") ReadBools(item, {&mTutorial});
                    else if (name == "Toolbox") ReadBools(item, {&mTutorialToolbox});
                    else if (name == "Vulcanization") ReadBools(item, {&mTutorialVulcanization});
                    else if (name == "Repair") ReadBools(item, {&mTutorialRepair});
                    else if (name == "Computer") ReadBools(item, {&mTutorialComputer});
                    else if (name == "AirConditioning") ReadBools(item, {&mTutorialAirConditioning});
                    else if (name == "FanBelt") ReadBools(item, {&mTutorialFanBelt});
                    else Data::UnknownRecord(group, item);
                }
            } else if (group.mName == "Options") {
                for (const auto& item : group.mItems) {
                    const std::string name = item.GetName();
                    if (name == "Music") ReadVolume(item, mMusic);
                    else if (name == "Sound") ReadVolume(item, mSound);
                    else if (name == "Quality") ReadInts(item, {&mQuality});
                    else Data::UnknownRecord(group, item);
                }
            } else {
                Data::UnknownGroup(group);
            }
        }

        // Values that the game uses as money, levels, steps, volumes and option indexes.
        KeepInRange("cash", mCash, 0, INT_MAX);
        KeepInRange("coins", mCoins, 0, INT_MAX);
        // The level has to be brought into range before the step is checked, since a replacement
        // step is computed from it.
        KeepInRange("level", mLevel, 1, INT_MAX);
        KeepInRange("points", mPoints, 0, INT_MAX);
        KeepInRange("points of the level", mPointsLevelUp, 0, INT_MAX);
        if (mPointsLevelUpStep <= 0) {
            tv::Log::Warning("Main.dat: bad level step " + std::to_string(mPointsLevelUpStep) + ", using the level's step");
            Data::MarkDamaged();
            // At level 3 this gives 3 * 50 = 150. A record that lacks its third value also ends up
            // here, as it was read as 0.
            mPointsLevelUpStep = LevelStep(mLevel);
        }
        // Written as a negated range test so that NaN, which fails both comparisons, is replaced
        // as well.
        if (!(mMusic >= 0.0f && mMusic <= 1.0f)) {
            tv::Log::Warning("Main.dat: bad music volume " + Data::FormatFloat(mMusic) + ", using 0.2");
            Data::MarkDamaged();
            mMusic = 0.2f;
        }
        if (!(mSound >= 0.0f && mSound <= 1.0f)) {
            tv::Log::Warning("Main.dat: bad sound volume " + Data::FormatFloat(mSound) + ", using 0.75");
            Data::MarkDamaged();
            mSound = 0.75f;
        }
        if (mQuality < 0 || mQuality > 2) {
            tv::Log::Warning("Main.dat: bad quality " + std::to_string(mQuality) + ", using 1");
            Data::MarkDamaged();
            mQuality = 1;
        }
    }
    // Outside the branch on purpose of order: the hooks get the current volumes and top even when
    // Main.dat could not be loaded, and otherwise the corrected values.
    SetSounds();
    RefreshTop();
    SetNewTop();
}

// ---------------------------------------------------------------- dump

void Player::RegisterDump() {
    // The lambda captures nothing and reads the statics when it is called, so a dump shows the
    // state of that moment. References and the callback are reduced to whether they are set.
    tv::Dump::Register("player", [] {
        return nlohmann::json{
            {"mCash", mCash},
            {"mCoins", mCoins},
            {"mLevel", mLevel},
            {"mPoints", mPoints},
            {"mPointsLevelUp", mPointsLevelUp},
            {"mPointsLevelUpStep", mPointsLevelUpStep},
            {"mLevelStep", mLevelStep},
            {"mWorkshopBonus", mWorkshopBonus},
            {"mMusic", mMusic},
            {"mSound", mSound},
            {"mQuality", mQuality},
            {"mWorkshop", static_cast<bool>(mWorkshop)},
            {"mVulcanization", static_cast<bool>(mVulcanization)},
            {"mToolbox", static_cast<bool>(mToolbox)},
            {"mCar", static_cast<bool>(mCar)},
            {"mToolScrew", static_cast<bool>(mToolScrew)},
            {"mFanBelt", static_cast<bool>(mFanBelt)},
            {"mComputer", static_cast<bool>(mComputer)},
            {"mAirConditioning", static_cast<bool>(mAirConditioning)},
            {"mUnitRepair", static_cast<bool>(mUnitRepair)},
            {"mInfoLevel", mInfoLevel},
            {"mInfoTask", mInfoTask},
            {"mInfoAchievement", mInfoAchievement},
            {"mTutorial", mTutorial},
            {"mTutorialToolbox", mTutorialToolbox},
            {"mTutorialVulcanization", mTutorialVulcanization},
            {"mTutorialRepair", mTutorialRepair},
            {"mTutorialComputer", mTutorialComputer},
            {"mTutorialAirConditioning", mTutorialAirConditioning},
            {"mTutorialFanBelt", mTutorialFanBelt},
            {"mMiniGame", mMiniGame},
            {"mDetachByWrench", mDetachByWrench},
            {"mVersion", mVersion},
            {"mTime", mTime},
            {"mFacebook", mFacebook},
            {"mRank", mRank},
            {"mAdvertising", mAdvertising},
            {"mNewTasks", mNewTasks},
            {"mNewOrders", mNewOrders},
            {"mNewAuctions", mNewAuctions},
            {"onCoinsResignation", static_cast<bool>(onCoinsResignation)},
        };
    });
}

// Repeats the initial values from the top of the file, so a changed default has to be changed in
// both places. The feed and the other hooks stay attached, the ledger keeps its entries, and no
// hook is called to redraw or apply anything.
void Player::ResetToDefaults() {
    mCash = 20000;
    mCoins = 25;
    mLevel = 1;
    mPoints = 0;
    mPointsLevelUp = 0;
    mPointsLevelUpStep = 50;
    mLevelStep = 50;
    mWorkshopBonus = 0;
    mMusic = 0.2f;
    mSound = 0.75f;
    mQuality = 1;
    mWorkshop = tv::Ref<Workshop>();
    mVulcanization = tv::Ref<Vulcanization>();
    mToolbox = tv::Ref<Toolbox>();
    mCar = tv::Ref<SingleCar>();
    mToolScrew = tv::Ref<ToolScrew>();
    mFanBelt = tv::Ref<FanBeltGame>();
    mComputer = tv::Ref<ComputerGame>();
    mAirConditioning = tv::Ref<AirConditioning>();
    mUnitRepair = tv::Ref<UnitRepair>();
    mInfoLevel = mInfoTask = mInfoAchievement = false;
    mTutorial = mTutorialToolbox = mTutorialVulcanization = mTutorialRepair = false;
    mTutorialComputer = mTutorialAirConditioning = mTutorialFanBelt = false;
    mMiniGame = false;
    mDetachByWrench = 0;
    mVersion = "1.0";
    mTime = 0;
    mFacebook = false;
    mRank = false;
    mAdvertising = true;
    mNewTasks = mNewOrders = mNewAuctions = false;
    // Drops the callback of the last purchase, so that OnBuyMoreCoinsResignation does nothing
    // until the next BuyByCoins.
    onCoinsResignation = nullptr;
}
