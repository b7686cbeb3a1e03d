/*
 * Feeds hand-written job texts to the loader and checks which jobs, boards, lift, parking and
 * countdowns come out, then saves and compares the text again. The constants are building blocks
 * that each test joins into one file text; WriteOrders stores it, Order::Load turns it into the
 * static lists, Order::Save writes it back and ReadOrders fetches the result. Because that state
 * is static, it outlives a load, so the fixture resets it before each test and a test calls
 * NewProcess itself to act as a restarted game. The file on disk survives NewProcess, which is
 * what makes the several-session tests possible.
 */
#include "JobsTestSupport.h"
#include "engine/platform/Files.h"
#include "game/core/Data.h"

namespace {

using JobsFile = JobsTest;

// In these texts '|' starts a group, '^' a record and ':' a field. The two Type numbers are the
// kind of job and its place: 1:0 is a client job on its board. In a Unit record the first number
// after the code is the condition, here 20, and the last is the part type, here 2 for a wheel.
const std::string kClientA =
    "|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:1^Player:20^Cash:50^Price:0^Costs:0^New:0^Time:25"
    "^Available:812^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached";
// Type 2:0 is an auction job waiting on the auction board; it has a price and client 0.
const std::string kAuction =
    "|Order^Type:2:0^Car:2^Color:185:0:0^Client:0^Level:6^Player:14^Cash:330^Price:15230^Costs:0^New:0^Time:0"
    "^Available:700^Services:K3^Unit:C3K19:0:4:4:0:2^Unit:C3K31:12:1:1:1:2^UnitsDetached";
const std::string kClientB =
    "|Order^Type:1:0^Car:1^Color:10:50:100^Client:3^Level:8^Player:16^Cash:210^Price:0^Costs:0^New:0^Time:40.5"
    "^Available:640^Services:K9^Unit:C2K29m:5:1:1:1:2^UnitsDetached";
// The second Type number 1 puts this job on the lift. It alone lists two detached part codes, so
// their order is checked too.
const std::string kLift =
    "|Order^Type:1:1^Car:0^Color:140:100:10^Client:12^Level:1^Player:4^Cash:60^Price:0^Costs:0^New:1^Time:12.25"
    "^Available:800^Services:K9^Unit:C1K18:10:1:1:1:2^Unit:C1K30:9:1:1:0:2^UnitsDetached:C1K16:C1K17";
// The second Type number 2 means parked. Its first part has the values for a missing and already
// detected part, and its second is a light, type 3.
const std::string kParked =
    "|Order^Type:2:2^Car:4^Color:0:70:0^Client:0^Level:10^Player:2^Cash:330^Price:17000^Costs:16000^New:1^Time:0"
    "^Available:611^Services:S5:R1^Unit:C5S9:0:4:4:1:1^Unit:C5R1:50:2:2:0:3^UnitsDetached:C5S9";
const std::string kCountdowns = "|Data^TimeClient:12^TimeAuction:25";

// Writes a file of the jobs format with the given plain text.
void WriteOrders(const std::string& text) {
    // The text goes into the shared Data::mData buffer, which Data::Save then writes. A failed
    // ASSERT leaves only this helper, so the calling test would carry on.
    Data::Prepare();
    Data::mData = text;
    ASSERT_TRUE(Data::Save(Order::kFileName));
}

// Loading overwrites Data::mData with what is on disk, so the comparison sees the file and not a
// leftover buffer. EXPECT is used because ASSERT needs a function that returns void.
std::string ReadOrders() {
    EXPECT_TRUE(Data::Load(Order::kFileName));
    return Data::mData;
}

TEST_F(JobsFile, JobsComeBackToTheirPlacesAndAreWrittenOutUnchanged) {
    // One job for each place plus a second client. The order matters for the last check: board
    // jobs first, then the lift, the parking and the countdowns, as Save writes them.
    const std::string text = kClientA + kAuction + kClientB + kLift + kParked + kCountdowns;
    WriteOrders(text);
    Order::Load();

    // Only the three board jobs enter mList; the lift and parked jobs are held by OrderLift and
    // ParkingList instead.
    ASSERT_EQ(Order::mList.size(), 3u);
    EXPECT_EQ(OrderBoard::mItems.size(), 2u);
    EXPECT_EQ(AuctionBoard::mItems.size(), 1u);
    ExpectBoardsMatchList();
    EXPECT_EQ(Order::mList[1]->mType, OrderState::Auction);
    EXPECT_EQ(Order::mGenerateTimeClient, 12);
    EXPECT_EQ(Order::mGenerateTimeAuction, 25);

    const auto& a = *Order::mList[0];
    // The text holds only numbers and codes. Car 0 must resolve to the C_1 row, 33:33:33 to the
    // first palette colour and C1K16 to its part row.
    EXPECT_EQ(a.mCarData, CarData::Get(CarState::C_1));
    EXPECT_EQ(a.mColor, CarColors::kPalette[0]);
    EXPECT_EQ(a.mTime, 25.0f);
    ASSERT_EQ(a.mUnits.size(), 1u);
    EXPECT_EQ(a.mUnits[0]->mData->mName, "C1_K1_Kolo");
    EXPECT_EQ(a.mUnits[0]->mType, UnitState::Wheel);
    EXPECT_EQ(a.mDamaged, 1);

    ASSERT_NE(OrderLift::mOrder, nullptr);
    const auto& lift = *OrderLift::mOrder;
    EXPECT_EQ(lift.mStatus, OrderStatusState::Workshop);
    EXPECT_TRUE(lift.mNew);
    EXPECT_EQ(lift.mUnitsDetachedCode, (std::vector<std::string>{"C1K16", "C1K17"}));
    ASSERT_EQ(lift.mUnits.size(), 2u);
    EXPECT_EQ(lift.mUnits[0]->mData->mName, "C1_K1_Tarcza");
    EXPECT_EQ(lift.mUnits[1]->mData->mName, "C1_K2_Tarcza");
    for (const auto& unit : lift.mUnits) EXPECT_TRUE(unit->mChangeToPremium);  // re-derived from K9

    ASSERT_EQ(ParkingList::mItems.size(), 1u);
    const auto& parked = *ParkingList::mItems[0];
    EXPECT_EQ(parked.mStatus, OrderStatusState::Parking);
    EXPECT_EQ(parked.mCosts, 16000);
    EXPECT_EQ(parked.mServices.size(), 2u);
    // The fields 0:4:4:1:1 of C5S9 give a missing, detected part.
    EXPECT_EQ(parked.mUnits[0]->mStatusType, UnitStatus::Miss);
    EXPECT_TRUE(parked.mUnits[0]->mDetected);
    EXPECT_EQ(parked.mUnits[1]->mType, UnitState::Light);

    // Loaded colours and avatars leave their pools.
    EXPECT_EQ(CarColors::mColors.size(), 14u - 5u);
    // Five jobs use five different palette colours, hence 14 - 5 above. Only the three client
    // avatars are looked up here, since the auction jobs carry client 0.
    for (int client : {7, 3, 12}) EXPECT_EQ(std::count(Order::mRandClients.begin(), Order::mRandClients.end(), client), 0);

    ASSERT_TRUE(Order::Save());
    // The text read back ends in "|X", which the input constants leave out, so a text without that
    // ending loads as well.
    EXPECT_EQ(ReadOrders(), text + "|X");
}

TEST_F(JobsFile, ADamagedFileLosesOnlyItsBadGroups) {
    // Five groups must go: car 9, kind 3, place 7, a Type with one number, and a car that is no
    // number. With kClientA and the two repairable groups, three jobs remain.
    const std::string text =
        kClientA +
        "|Order^Type:1:0^Car:9^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        "|Order^Type:3:0^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        "|Order^Type:1:7^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        "|Order^Type:1^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        "|Order^Type:1:0^Car:x^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        // Kept without its cash record: the cash reads as 0.
        "|Order^Type:1:0^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Price:0^Costs:0^New:0^Time:1^Available:700"
        "^Services^UnitsDetached" +
        // Kept, without its unknown service, its unknown part and its bad avatar.
        "|Order^Type:1:0^Car:0^Color:999:2:3^Client:77^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:0^Time:nan"
        "^Available:700^Services:Q7:K1:K9^Unit:ZZ9:20:1:1:0:2^Unit:C1K17:40:9:2:0:42^UnitsDetached:ZZ9:C1K17" +
        "|Data^TimeClient:500^TimeAuction:7";
    WriteOrders(text);
    tv::Log::BeginCapture();
    Order::Load();
    const auto logged = tv::Log::EndCapture();

    EXPECT_EQ(Count(logged, "Orders.dat: dropped"), 5);
    ASSERT_EQ(Order::mList.size(), 3u);
    ExpectBoardsMatchList();
    EXPECT_EQ(Order::mList[1]->mCash, 0);
    EXPECT_EQ(Order::mList[1]->mClient, 8);
    EXPECT_EQ(Count(logged, "without its record Cash, read as its default"), 1);
    const auto& kept = *Order::mList[2];
    // One channel out of range, 999, discards the whole colour for white, not just that channel.
    // Likewise avatar 77 becomes 0 and the time "nan" becomes 0.
    EXPECT_EQ(kept.mColor, tv::Color(1, 1, 1, 1));
    EXPECT_EQ(kept.mClient, 0);
    EXPECT_EQ(kept.mTime, 0.0f);
    ASSERT_EQ(kept.mServices.size(), 1u);  // K9 is a second wheel service
    EXPECT_EQ(kept.mServices[0]->mCode, "K1");
    ASSERT_EQ(kept.mUnits.size(), 1u);
    // C1K17 is stored with condition 40, status 9 and type 42. The two bad numbers are replaced
    // from data that is still good, so the part is kept.
    EXPECT_EQ(kept.mUnits[0]->mStatusType, UnitStatus::Yellow);  // from its condition
    EXPECT_EQ(kept.mUnits[0]->mType, UnitState::Wheel);          // from its row
    EXPECT_EQ(kept.mUnitsDetachedCode, std::vector<std::string>{"C1K17"});
    // The countdowns are judged separately: 500 is refused and reads as 0, while 7 beside it
    // stays.
    EXPECT_EQ(Order::mGenerateTimeClient, 0);
    EXPECT_EQ(Order::mGenerateTimeAuction, 7);
}

TEST_F(JobsFile, ASecondJobOnTheLiftGoesToTheParking) {
    std::string second = kLift;
    // "Client:12" is nine characters long, so the replacement changes just the avatar and leaves
    // two jobs that both claim the lift.
    second.replace(second.find("Client:12"), 9, "Client:13");
    WriteOrders(kLift + second + kCountdowns);
    tv::Log::BeginCapture();
    Order::Load();
    const auto logged = tv::Log::EndCapture();
    ASSERT_NE(OrderLift::mOrder, nullptr);
    // File order decides: the first job keeps the lift, and the second is parked with its status
    // changed to match.
    EXPECT_EQ(OrderLift::mOrder->mClient, 12);
    ASSERT_EQ(ParkingList::mItems.size(), 1u);
    EXPECT_EQ(ParkingList::mItems[0]->mClient, 13);
    EXPECT_EQ(ParkingList::mItems[0]->mStatus, OrderStatusState::Parking);
    EXPECT_EQ(Count(logged, "second job on the lift"), 1);
}

TEST_F(JobsFile, SavedJobsReplaceWhatTheBoardsGotBeforeTheFileWasRead) {
    tv::Random::Seed(11);
    WriteOrders(kClientA + kAuction + kClientB + kCountdowns);
    std::string firstSave;
    // The first session reads the hand-written file, the next two read what the session before
    // saved. A job that leaked in or got lost would therefore add up and show as a difference from
    // firstSave.
    for (int session = 0; session < 3; ++session) {
        NewProcess();
        // The clock ticks the boards before the loading sequence reaches the jobs file.
        OrderBoard::UpdateTime();
        AuctionBoard::UpdateTime();
        // With the client countdown at 0, the tick has put one generated job on the board. Loading
        // must replace it: two client jobs are expected afterwards, not three.
        ASSERT_EQ(OrderBoard::mItems.size(), 1u);
        Order::Load();
        ExpectBoardsMatchList();
        EXPECT_EQ(OrderBoard::mItems.size(), 2u);
        EXPECT_EQ(AuctionBoard::mItems.size(), 1u);
        ASSERT_TRUE(Order::Save());
        if (session == 0) firstSave = ReadOrders();
        else EXPECT_EQ(ReadOrders(), firstSave) << "session " << session;
    }
    EXPECT_EQ(firstSave, kClientA + kAuction + kClientB + kCountdowns + "|X");
}

TEST_F(JobsFile, WithoutAFileTheBoardsKeepWhatTheyHave) {
    tv::Random::Seed(12);
    // The fixture's data folder starts empty, so Load finds no file. The generated job and the
    // countdown of 5 must both survive that.
    OrderBoard::UpdateTime();
    Order::mGenerateTimeAuction = 5;
    Order::Load();
    EXPECT_EQ(OrderBoard::mItems.size(), 1u);
    EXPECT_EQ(Order::mGenerateTimeAuction, 5);
    ExpectBoardsMatchList();
}

TEST_F(JobsFile, EmptyListsWriteEmptyRecordsAndOneJobLeavesItsNewMark) {
    // "Services" and "UnitsDetached" stand without a colon or values, and there is no Unit record.
    // Empty lists must be written back in just this form.
    WriteOrders("|Order^Type:1:0^Car:3^Color:90:90:90^Client:9^Level:0^Player:0^Cash:0^Price:0^Costs:0^New:1"
                "^Time:0^Available:600^Services^UnitsDetached" + kCountdowns);
    // Set by hand because the fixture's reset cleared it; the check below shows that Load does not
    // switch it off while a new job is present.
    Player::mNewOrders = true;
    Order::Load();
    ASSERT_EQ(Order::mList.size(), 1u);
    EXPECT_TRUE(Order::mList[0]->mNew);
    EXPECT_TRUE(Player::mNewOrders);
    EXPECT_TRUE(Order::mList[0]->mServices.empty());
    ASSERT_TRUE(Order::Save());
    EXPECT_EQ(ReadOrders(), "|Order^Type:1:0^Car:3^Color:90:90:90^Client:9^Level:0^Player:0^Cash:0^Price:0^Costs:0"
                            "^New:1^Time:0^Available:600^Services^UnitsDetached" + kCountdowns + "|X");
}

TEST_F(JobsFile, GeneratedJobsSurviveTheRoundTrip) {
    // Six licences and level 20 give the generator more than the starting bike to work with.
    SetLicences(6);
    Player::mLevel = 20;
    tv::Random::Seed(21);
    for (int i = 0; i < 4; ++i) OrderBoard::Add(std::make_shared<Order>()->Generate(OrderState::Client));
    for (int i = 0; i < 3; ++i) AuctionBoard::Add(std::make_shared<Order>()->Generate(OrderState::Auction));
    // The marks are cleared before the snapshot is taken, so both sides of the comparison describe
    // jobs that are no longer new.
    for (auto& job : Order::mList) job->mNew = false;
    std::vector<std::string> before;
    for (auto& job : Order::mList) before.push_back(job->ToJson().dump());
    ASSERT_TRUE(Order::Save());

    // This also drops back to one licence and level 1. Saved jobs must still load in full,
    // whatever the player owns at that moment.
    NewProcess();
    Order::Load();
    ASSERT_EQ(Order::mList.size(), before.size());
    // Comparing the JSON dumps by position checks the job order along with the contents.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Order::mList[i]->ToJson().dump(), before[i]);
}

} // namespace
