/*
 * Keeps the game's texts for one language at a time in a fixed table of 478 strings and hands them
 * out by slot number. Init or Prepare picks the language and fills the table; the Get overloads
 * then turn a slot into a string, two of them putting numbers into it. The table is static, so all
 * callers share it and a later Prepare changes the texts for everyone. The slot number links an
 * enumerator, its place in the table and the entry in the data files, so existing numbers must not
 * shift.
 */
#pragma once

#include <array>
#include <iosfwd>
#include <string>

// Text slots. The numbers are fixed: the data files fill slots by number.
// 49, 52, 73, 81, 82 and 220 to 223 carry no name; cast them from int.
enum class TranslateState : int {
    Empty = 0, ShortInfo = 1, Info = 2, Keys = 3, Loading = 4, GraphicsQuality = 5, Music = 6,
    Sound = 7, Media = 8, Publisher = 9, Team = 10, CreditsSpecial = 11, Shop = 12, Service = 13,
    Orders = 14, AdvertisingMore = 15, Congratulations = 16, CongratulationsTask = 17,
    CongratulationsPlayer = 18, CongratulationsAuction = 19, CongratulationsStatistic = 20,
    AvailableNewItems = 21, AvailableNewParts = 22, TaskServices = 23, ServiceStart = 24,
    ServiceContinue = 25, ServiceCash = 26, ServiceParts = 27, ServiceBonus = 28,
    ServiceBonusTime = 29, ServiceBonusWorkshop = 30, ServiceSummary = 31, BonusWorkshop = 32,
    BonusWorkshopElement = 33, BonusWorkshopPrivatGarageInfo = 34, AvilableSlots = 35,
    RequiredPlayerLevel = 36, CarUnitRepaired = 37, CarUnitAttachedFirst = 38,
    CarUnitDetachedFirst = 39, CarUnitRepairFirst = 40, CarUnitChangeFirst = 41,
    CarUnitBuyFirst = 42, GoToGarage = 43, MaxGarage = 44, CarToParking = 45, CarFromParking = 46,
    // Slot 49 lies between CarDelete and CoinsBuyItem, so adding 1 to an enumerator does not
    // always reach a named one. Code that walks the numbers has to expect such gaps.
    CarReplace = 47, CarDelete = 48, CoinsBuyItem = 50, CoinsAuctionBuy = 51,
    // The six slots from CoinsAttachAll to CoinsDetectServices (54 to 59) have WP counterparts in
    // the same order six places higher: CoinsRepair is 57, CoinsRepairWP is 57 + 6 = 63. Inserting
    // into one run without the other would break that distance.
    CoinsNotEnoughtWP = 53, CoinsAttachAll = 54, CoinsVulcanization = 55,
    CoinsAirConditioning = 56, CoinsRepair = 57, CoinsToolScrew = 58, CoinsDetectServices = 59,
    CoinsAttachAllWP = 60, CoinsVulcanizationWP = 61, CoinsAirConditioningWP = 62,
    CoinsRepairWP = 63, CoinsToolScrewWP = 64, CoinsDetectServicesWP = 65, BuyQuestion = 66,
    InfoWrenchNotCorrect = 67, InfoUnitNotCorrect = 68, InfoNoUnitsDetected = 69,
    InfoServiceUnitDetached = 70, EmptyParking = 71, Leaderboard = 72, Continue = 74,
    QuestionFacebookEnable = 75, QuestionFacebookDisable = 76, QuestionGooglePlayEnable = 77,
    QuestionGooglePlayDisable = 78, QuestionGameCenterEnable = 79, QuestionGameCenterDisable = 80,
    // Licence n has its Name at 85 + 2 * (n - 1) and its Info right after it. Licence 8 gives 85 +
    // 14 = 99, with the Info at 100.
    FacebookInvitation = 83, FacebookInvitationTitle = 84, CareerLicence1Name = 85,
    CareerLicence1Info = 86, CareerLicence2Name = 87, CareerLicence2Info = 88,
    CareerLicence3Name = 89, CareerLicence3Info = 90, CareerLicence4Name = 91,
    CareerLicence4Info = 92, CareerLicence5Name = 93, CareerLicence5Info = 94,
    CareerLicence6Name = 95, CareerLicence6Info = 96, CareerLicence7Name = 97,
    CareerLicence7Info = 98, CareerLicence8Name = 99, CareerLicence8Info = 100,
    CareerBuilding1Name = 101, CareerBuilding1Info = 102, CareerBuilding2Name = 103,
    CareerBuilding2Info = 104, CareerBuildingChange = 105, CareerBuildingItemChange = 106,
    // The elements step by two like the licences: element n has its Name at 107 + 2 * (n - 1), so
    // element 6 is at 117 and its Info at 118.
    CareerBuildingElement1Name = 107, CareerBuildingElement1Info = 108,
    CareerBuildingElement2Name = 109, CareerBuildingElement2Info = 110,
    CareerBuildingElement3Name = 111, CareerBuildingElement3Info = 112,
    CareerBuildingElement4Name = 113, CareerBuildingElement4Info = 114,
    CareerBuildingElement5Name = 115, CareerBuildingElement5Info = 116,
    CareerBuildingElement6Name = 117, CareerBuildingElement6Info = 118, CareerToolbox1Name = 119,
    CareerToolbox1Info = 120, CareerToolbox2Name = 121, CareerToolbox2Info = 122,
    CareerToolbox3Name = 123, CareerToolbox3Info = 124, CareerToolboxChange = 125,
    CareerVulcanization1Name = 126, CareerVulcanization1Info = 127, CareerVulcanization2Name = 128,
    CareerVulcanization2Info = 129, CareerVulcanization3Name = 130, CareerVulcanization3Info = 131,
    CareerVulcanizationChange = 132, StatsHighscore = 133, StatsWorkshopRank = 134,
    // StatsServicesCar slots are consecutive, car n at 137 + n: car 1 is 138 and car 8 is 145. The
    // achievement slots for the same cars step by three instead.
    StatsTasks = 135, StatsServices = 136, StatsServicesFast = 137, StatsServicesCar1 = 138,
    StatsServicesCar2 = 139, StatsServicesCar3 = 140, StatsServicesCar4 = 141,
    StatsServicesCar5 = 142, StatsServicesCar6 = 143, StatsServicesCar7 = 144,
    StatsServicesCar8 = 145, StatsAuction = 146, StatsCash = 147, StatsCoins = 148,
    StatsPlayerPoints = 149, StatsRepaired = 150, StatsReplaced = 151, StatsVulcanized = 152,
    StatsComputerRepaired = 153, StatsAirRepaired = 154, StatsRollsRepaired = 155,
    // AchComplete stands alone. From 157 to 219 the slots come in threes, the plain name, then
    // Info at +1 and InfoDone at +2: AchCoins is 166, AchCoinsInfo 167, AchCoinsInfoDone 168.
    AchComplete = 156, AchWorkshopRank = 157, AchWorkshopRankInfo = 158,
    AchWorkshopRankInfoDone = 159, AchTasks = 160, AchTasksInfo = 161, AchTasksInfoDone = 162,
    AchCash = 163, AchCashInfo = 164, AchCashInfoDone = 165, AchCoins = 166, AchCoinsInfo = 167,
    AchCoinsInfoDone = 168, AchPlayerPoints = 169, AchPlayerPointsInfo = 170,
    AchPlayerPointsInfoDone = 171, AchServices = 172, AchServicesInfo = 173,
    // Car n starts at 175 + 3 * (n - 1), so car 8 starts at 175 + 21 = 196 and its InfoDone is
    // 198.
    AchServicesInfoDone = 174, AchServicesCar1 = 175, AchServicesCar1Info = 176,
    AchServicesCar1InfoDone = 177, AchServicesCar2 = 178, AchServicesCar2Info = 179,
    AchServicesCar2InfoDone = 180, AchServicesCar3 = 181, AchServicesCar3Info = 182,
    AchServicesCar3InfoDone = 183, AchServicesCar4 = 184, AchServicesCar4Info = 185,
    AchServicesCar4InfoDone = 186, AchServicesCar5 = 187, AchServicesCar5Info = 188,
    AchServicesCar5InfoDone = 189, AchServicesCar6 = 190, AchServicesCar6Info = 191,
    AchServicesCar6InfoDone = 192, AchServicesCar7 = 193, AchServicesCar7Info = 194,
    AchServicesCar7InfoDone = 195, AchServicesCar8 = 196, AchServicesCar8Info = 197,
    AchServicesCar8InfoDone = 198, AchAuction = 199, AchAuctionInfo = 200,
    // Here Replaced comes before Repaired (202, 205), while the statistics list Repaired first
    // (150, 151). One running index therefore cannot serve both groups.
    AchAuctionInfoDone = 201, AchReplaced = 202, AchReplacedInfo = 203, AchReplacedInfoDone = 204,
    AchRepaired = 205, AchRepairedInfo = 206, AchRepairedInfoDone = 207, AchVulcanized = 208,
    AchVulcanizedInfo = 209, AchVulcanizedInfoDone = 210, AchComputerRepaired = 211,
    AchComputerRepairedInfo = 212, AchComputerRepairedInfoDone = 213, AchAirRepaired = 214,
    AchAirRepairedInfo = 215, AchAirRepairedInfoDone = 216, AchRollsRepaired = 217,
    // The order texts start at 224, after the unnamed 220 to 223. Engine, Wheel and Chassis take
    // eight slots each, Window, Light and Dashboard four each and Premium one: 24 + 12 + 1 = 37
    // slots, which ends at 260.
    AchRollsRepairedInfo = 218, AchRollsRepairedInfoDone = 219, OrderInfoEngine1 = 224,
    OrderInfoEngine2 = 225, OrderInfoEngine3 = 226, OrderInfoEngine4 = 227, OrderInfoEngine5 = 228,
    OrderInfoEngine6 = 229, OrderInfoEngine7 = 230, OrderInfoEngine8 = 231, OrderInfoWheel1 = 232,
    OrderInfoWheel2 = 233, OrderInfoWheel3 = 234, OrderInfoWheel4 = 235, OrderInfoWheel5 = 236,
    OrderInfoWheel6 = 237, OrderInfoWheel7 = 238, OrderInfoWheel8 = 239, OrderInfoChassis1 = 240,
    OrderInfoChassis2 = 241, OrderInfoChassis3 = 242, OrderInfoChassis4 = 243,
    OrderInfoChassis5 = 244, OrderInfoChassis6 = 245, OrderInfoChassis7 = 246,
    OrderInfoChassis8 = 247, OrderInfoWindow1 = 248, OrderInfoWindow2 = 249,
    OrderInfoWindow3 = 250, OrderInfoWindow4 = 251, OrderInfoLight1 = 252, OrderInfoLight2 = 253,
    OrderInfoLight3 = 254, OrderInfoLight4 = 255, OrderInfoDashboard1 = 256,
    OrderInfoDashboard2 = 257, OrderInfoDashboard3 = 258, OrderInfoDashboard4 = 259,
    OrderInfoPremium1 = 260, AuctionBasePrice = 261, AuctionPrice = 262, AuctionProfit = 263,
    // TaskCyclic n is at 265 + n, from 266 for the first to 285 for the twentieth.
    AuctionCosts = 264, AuctionSale = 265, TaskCyclic1 = 266, TaskCyclic2 = 267, TaskCyclic3 = 268,
    TaskCyclic4 = 269, TaskCyclic5 = 270, TaskCyclic6 = 271, TaskCyclic7 = 272, TaskCyclic8 = 273,
    TaskCyclic9 = 274, TaskCyclic10 = 275, TaskCyclic11 = 276, TaskCyclic12 = 277,
    TaskCyclic13 = 278, TaskCyclic14 = 279, TaskCyclic15 = 280, TaskCyclic16 = 281,
    TaskCyclic17 = 282, TaskCyclic18 = 283, TaskCyclic19 = 284, TaskCyclic20 = 285,
    CongratulationOwnerTakeThis = 286, CongratulationSellIT = 287, TaskMasterLevel = 288,
    // There is no TaskCareerLicence1: 0 is at 290 and 2 follows directly at 291. From 2 to 8 the
    // slot is 289 + n, a formula that would give 289, TaskMasterWorkshop, for n = 0.
    TaskMasterWorkshop = 289, TaskCareerLicence0 = 290, TaskCareerLicence2 = 291,
    TaskCareerLicence3 = 292, TaskCareerLicence4 = 293, TaskCareerLicence5 = 294,
    TaskCareerLicence6 = 295, TaskCareerLicence7 = 296, TaskCareerLicence8 = 297,
    TaskCareerToolbox2 = 298, TaskCareerToolbox3 = 299, TaskCareerVulcanization2 = 300,
    TaskCareerVulcanization3 = 301, TaskCareerBuilding2 = 302, TaskCareerBuilding3 = 303,
    TaskCareerBuilding4 = 304, PartO1 = 305, PartO2 = 306, PartO3 = 307, PartO4 = 308,
    PartO5 = 309, PartO6 = 310, PartO7 = 311, PartO8 = 312, PartO9 = 313, PartO10 = 314,
    // Part slots cannot be computed from the part's name. PartK1 is followed by PartK1D and then
    // PartK3, and the suffixes differ from part to part, so use the enumerators themselves.
    PartK1 = 315, PartK1D = 316, PartK3 = 317, PartK3D = 318, PartK3T = 319, PartK4 = 320,
    PartK4D = 321, PartK4T = 322, PartK5 = 323, PartK5T = 324, PartK5P = 325, PartK6 = 326,
    PartK6P = 327, PartK6T = 328, PartK6C3P = 329, PartK7 = 330, PartK7P = 331, PartK7C3P = 332,
    PartK7T = 333, PartK7D = 334, PartK7C3PD = 335, PartK7TD = 336, PartK8 = 337, PartK8D = 338,
    PartK9 = 339, PartK9D = 340, PartK10 = 341, PartK10D = 342, PartK11 = 343, PartK11D = 344,
    PartK12 = 345, PartK12L = 346, PartK12P = 347, PartR1 = 348, PartR1C2 = 349, PartR2 = 350,
    PartR3 = 351, PartR4 = 352, PartR4C2 = 353, PartP1 = 354, PartP2 = 355, PartP3 = 356,
    PartP4 = 357, PartP41 = 358, PartP42 = 359, PartP4C3L = 360, PartP4C3R = 361, PartP5 = 362,
    PartP5C2 = 363, PartP6 = 364, PartP7 = 365, PartP71 = 366, PartP72 = 367, PartP7C3L = 368,
    PartP7C3R = 369, PartP8 = 370, PartP9 = 371, PartP10 = 372, PartP11 = 373, PartP12 = 374,
    PartP13 = 375, PartP13D = 376, PartS1 = 377, PartS1L = 378, PartS1P = 379, PartS1A = 380,
    PartS2 = 381, PartS2A = 382, PartS2C2 = 383, PartS3 = 384, PartS3A = 385, PartS3B = 386,
    // Letter case is part of the name: PartS5a and PartS5b are lower case, while PartS3A and
    // PartS9A are upper case.
    PartS3C = 387, PartS4 = 388, PartS5 = 389, PartS5a = 390, PartS5b = 391, PartS5D = 392,
    PartS6 = 393, PartS7 = 394, PartS8 = 395, PartS9 = 396, PartS9A = 397, PartS9B = 398,
    PartS10 = 399, PartS10A = 400, PartS10B = 401, PartS10C = 402, PartS10CA = 403, PartS11 = 404,
    PartS12 = 405, PartS12D = 406, PartS12A = 407, PartS13 = 408, PartS14 = 409, PartS15 = 410,
    PartS16 = 411, PartS17 = 412, PartS18 = 413, PartS19 = 414, PartS20 = 415, PartW1 = 416,
    PartW2 = 417, TutorialContinueOrders = 418, TutorialContinueOrder = 419,
    TutorialContinueBack = 420, TutorialContinueService = 421, TutorialContinueDiagnostics = 422,
    TutorialContinueDetach = 423, TutorialContinueDetached = 424, TutorialContinueTasks = 425,
    TutorialContinueWorkshop = 426, TutorialContinueStatistics = 427, TutorialContinueAttach = 428,
    TutorialWelcome = 429, TutorialMainInfo = 430, TutorialOrders = 431, TutorialOrder = 432,
    TutorialServiceStart = 433, TutorialServiceDescription = 434, TutorialOpenDoor = 435,
    TutorialSelectDashboard = 436, TutorialSelectMask = 437, TutorialSelectChassis = 438,
    TutorialWheelProblem = 439, TutorialOrderInfo = 440, TutorialServiceWheel = 441,
    TutorialWheelSelect = 442, TutorialWheelDetach = 443, TutorialWheelDetached = 444,
    TutorialWheelDetachedInfo = 445, TutorialWheelReplace = 446, TutorialChooseWheel = 447,
    TutorialWheelRepaired = 448, TutorialServiceComplete = 449, TutorialServiceNext = 450,
    TutorialServiceImportant = 451, TutorialTasks = 452, TutorialTasksCoins = 453,
    TutorialTasksCoinsWP = 454, TutorialStatistics = 455, TutorialAuctions = 456,
    TutorialParking = 457, TutorialLevel = 458, TutorialGarage = 459, TutorialComplete = 460,
    TutorialVulcanizationTireOut = 461, TutorialVulcanizationTireIn = 462,
    TutorialVulcanizationAir = 463, TutorialVulcanizationBalancing = 464,
    TutorialToolBoxInfo = 465, TutorialToolBoxKey = 466, TutorialToolBoxChoose = 467,
    TutorialToolScrew = 468, TutorialRepairInfo = 469, TutorialRepair = 470,
    TutorialAirConditioningInfo = 471, TutorialAirConditioning = 472, TutorialComputerInfo = 473,
    TutorialComputer = 474, TutorialFanBeltInfo = 475, TutorialFanBelt = 476, Quit = 477,
    // Count is written by hand as Quit + 1 and sizes mText. A text added after Quit needs a larger
    // Count, or its slot falls outside the table; None would then have to move as well to stay
    // distinct from Count.
    Count = 478,
    // A marker beyond the table: valid indices are 0 to 477, so neither None nor Count may be used
    // to index mText directly.
    None = 479,
};

// Device languages, numbered as the platform reports them.
enum class SystemLanguage : int {
    // A zero-initialised SystemLanguage means Afrikaans, not Unknown, so a variable of this type
    // needs an explicit start value.
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
    Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
    French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
    Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
    Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
    Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
    // Chinese can arrive as three values: 6, 40 or 41. A comparison with Chinese alone misses the
    // simplified and traditional variants, which sit outside the alphabetical order.
    Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41,
    Unknown = 42,
};

// Language of a locale code such as "pl", "de_DE.UTF-8", "zh-Hans" or "zh_TW"; unknown codes give English.
SystemLanguage FromCode(const std::string& code);

// All state is static. The language classes derive from this one to reach the protected Store, not
// to hold a table of their own, so an object of any of them carries no texts.
class Localization {
public:
    // Known at compile time, as the array size needs. The cast is required because an enum class
    // does not convert to int by itself.
    static constexpr int kCount = static_cast<int>(TranslateState::Count);

    // Public and writable, one string per slot. operator[] does not check the index, so direct
    // readers must stay within 0 to 477.
    static std::array<std::string, kCount> mText;

    Localization() = default;

    // Prepare with the device language (tv::Application::systemLanguage).
    static void Init();
    // Fresh table: "???" everywhere, "" in slot 0, then the language's texts.
    static void Prepare(SystemLanguage language);

    // The number of values picks the placeholder form. A text written for two values must not go
    // through the one-value overload: "%v1 of %v2" with 5 would become "51 of 52", because "%v" is
    // also the start of both longer marks.
    static std::string Get(TranslateState translate);
    // Every "%v" replaced by val.
    static std::string Get(TranslateState translate, int val);
    // Every "%v1" replaced by val1, then every "%v2" by val2.
    static std::string Get(TranslateState translate, int val1, int val2);
    // Serves slots known only as numbers, including the unnamed ones. The enum class keeps the
    // overloads apart: Get(49) comes here, Get(TranslateState::Shop) goes to the enum version.
    static std::string Get(int index);

    // Developer checks: log slots without a text, and final punctuation that differs from a base table.
    static void Test();
    static void Test(SystemLanguage language);
    // baseText is a reference and must have exactly kCount strings. Pass a copy of the base
    // language's table: a reference to mText itself would change as soon as another language is
    // prepared.
    static void TestEndLine(SystemLanguage language, const std::array<std::string, kCount>& baseText);

    // Name of a slot ("TaskServices"; "_49" for an unnamed number), "" outside 0..477.
    static std::string Name(int index);
    // English name of a language ("Polish").
    static std::string LanguageName(SystemLanguage language);

protected:
    // Writes the generated table of a language code into mText.
    static void Store(const char* code);

private:
    // Gives the free function access to the protected and private members. The signature must
    // match the declaration below the class, otherwise a different overload gets the access.
    friend int DumpTexts(const std::string& code, std::ostream& out);
    static void Reset();
    // Static like the table it accompanies, so it describes the whole program and not one object.
    static bool mReady;
};

// Writes every slot of a language's table as one JSON object per line; 2 for an unknown code.
int DumpTexts(const std::string& code, std::ostream& out);
