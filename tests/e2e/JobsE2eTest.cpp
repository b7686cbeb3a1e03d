// Jobs seen from outside: seeded runs of the real game, their dumps and the jobs file it writes.
#include "E2eUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

using nlohmann::json;

// A player past the first-run tutorial, so the game saves, with the given level and licences.
void WriteSaves(const std::string& dir, int level, int licences) {
    // Each group opens with '|', each record with '^', and values are parted by ':', the same
    // layout that Parse takes apart below. Only the level varies here, and the closing "X" group
    // holds no records.
    const std::string main = "|Main^Cash:123456:78^Level:" + std::to_string(level) +
                             "^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                             "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                             "|Options^Music:0.35^Sound:0.6^Quality:1|X";
    e2e::WriteFile(dir + "/Main.dat", e2e::Encode(main));
    // Licence records count from 1: with licences = 2 the text is "|Licences^L1:1^L2:1|X". The
    // model numbers they are later compared with count from 0, so 3 licences cover the models 0, 1
    // and 2.
    std::string career = "|Licences";
    for (int i = 1; i <= licences; ++i) career += "^L" + std::to_string(i) + ":1";
    e2e::WriteFile(dir + "/Career.dat", e2e::Encode(career + "|X"));
}

// The "jobs" sections of `count` dumps, one every `every` game seconds.
std::vector<json> RunWithDumps(const std::string& dir, int seed, int every, int count, const std::string& tail = "") {
    // The run uses --dt 1, so one frame is one game second and "frames 250" lets 250 seconds pass.
    // All dumps come from a single run, so dump i is taken (i + 1) * every seconds in. The tail
    // follows the last dump and cannot change what any dump shows.
    std::string script;
    for (int i = 0; i < count; ++i)
        script += "frames " + std::to_string(every) + "\ndump " + dir + "/dump" + std::to_string(i) + ".json\n";
    auto r = e2e::Run(dir, "--headless --dt 1 --seed " + std::to_string(seed) + " --script " +
                               e2e::Script(dir, script + tail));
    EXPECT_EQ(r.code, 0) << r.log;
    std::vector<json> jobs;
    // A dump without a "jobs" section fails the test but does not stop it, and its entry is left
    // out. The result may thus be shorter than count, so a caller must check the size before it
    // indexes.
    for (int i = 0; i < count; ++i) {
        json dump = e2e::ReadJson(dir + "/dump" + std::to_string(i) + ".json");
        if (dump.is_object() && dump.contains("jobs")) jobs.push_back(dump["jobs"]);
        else ADD_FAILURE() << "no jobs in dump " << i;
    }
    return jobs;
}

// The save-record text split as written: groups, records, values; empty pieces kept.
struct Group {
    // The text before the first '^' of a group, such as "Order" or "Data".
    std::string name;
    std::vector<std::vector<std::string>> records;  // [0] is the record's name
};

// Starts with one empty piece, so the result is never empty and callers may read [0] unchecked.
// Empty pieces stay in place: "a::b" gives "a", "", "b", and a separator at the end leaves an
// empty last piece. The exact comparison of records below depends on this.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// "|Data^TimeClient:27|X" gives a group Data with the single record {"TimeClient", "27"}, then a
// group X without records. No value is converted or judged here, so the tests see the text just as
// the game wrote it.
std::vector<Group> Parse(const std::string& text) {
    std::vector<Group> groups;
    auto pieces = Split(text, '|');
    // Begins at 1 because a text that opens with '|' has an empty piece in front of it. Anything
    // else written before the first '|' would be dropped here too.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        auto parts = Split(pieces[i], '^');
        Group g{parts[0], {}};
        for (std::size_t j = 1; j < parts.size(); ++j) g.records.push_back(Split(parts[j], ':'));
        groups.push_back(g);
    }
    return groups;
}

// Turns a name from a dump into the number the jobs file uses, which is its position in the list.
// An unknown name gives -1, which then shows up as a mismatch in the comparison.
int Enum(const std::vector<std::string>& names, const json& name) {
    auto it = std::find(names.begin(), names.end(), name.get<std::string>());
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
// The order of the names in these four lists matters, since the position is the number in the
// file: "Type:2:0" is Auction with place None. Sorting a list or inserting a name in the middle
// would shift every number after it.
const std::vector<std::string> kKinds = {"None", "Client", "Auction"};
const std::vector<std::string> kPlaces = {"None", "Workshop", "Parking"};
const std::vector<std::string> kStatus = {"None", "Red", "Yellow", "Green", "Miss", "Premium"};
// The positions are used both ways: Enum turns a name into a number that is cast to UnitState, and
// PremiumOf casts a service's mType to an index. The list must therefore stay in step with that
// enum.
const std::vector<std::string> kGroups = {"Chassis", "Engine", "Wheel", "Light", "Window", "Dashboard"};

// What identifies a job across dumps and files (its countdown and seen mark aside).
std::string Signature(const json& job) {
    // Two jobs that agree in kind, model, avatar, pay, colour and every part's code and condition
    // count as the same job. The remaining time has to stay out, because it falls between two
    // dumps and the same job would then look new each time.
    std::string s = job["mType"].get<std::string>() + "/" + job["mCar"].get<std::string>() + "/" +
                    std::to_string(job["mClient"].get<int>()) + "/" + std::to_string(job["mCash"].get<int>());
    // Colour components are cut to whole numbers of 0 to 255, as ExpectedRecords does for the
    // file, so the text does not depend on how a float is printed.
    for (const auto& c : job["mColor"]) s += "/" + std::to_string(static_cast<int>(c.get<float>() * 255.0f));
    for (const auto& u : job["mUnits"]) s += "/" + u["mCode"].get<std::string>() + ":" + std::to_string(u["mStatus"].get<int>());
    return s;
}

// Sorted, because the job list and a board need not hold their jobs in the same order.
std::vector<int> Availabilities(const json& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(e["mAvailableTime"]);
    std::sort(out.begin(), out.end());
    return out;
}

// Splits the job list by kind and compares each half with its board through the remaining times.
// Equal times are kept as often as they occur, so a job that is in the list twice but on the board
// once makes the two sides differ. The jobs themselves are not compared, only their times and
// numbers.
void ExpectListMatchesBoards(const json& jobs, const std::string& when) {
    std::vector<int> clients, auctions;
    for (const auto& j : jobs["mList"]) {
        EXPECT_EQ(j["mStatus"], "None") << when;
        (j["mType"] == "Client" ? clients : auctions).push_back(j["mAvailableTime"]);
    }
    std::sort(clients.begin(), clients.end());
    std::sort(auctions.begin(), auctions.end());
    EXPECT_EQ(clients, Availabilities(jobs["orderBoard"])) << when << ": client jobs off the order board";
    EXPECT_EQ(auctions, Availabilities(jobs["auctionBoard"])) << when << ": auction jobs off the auction board";
    EXPECT_LE(clients.size(), 6u) << when;
    EXPECT_LE(auctions.size(), 6u) << when;
}

// The catalogue in this process is the reference for the rows and services the dumps name.
class Jobs : public ::testing::Test {
public:
    // Runs once before the first test of the suite. The rules look up rows and services through
    // CarData and ServiceData, so both tables must be filled before any test body starts.
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        CarData::Init();
        ServiceData::Init();
    }

    // A data folder of its own.
    static std::string Dir(const std::string& tag) { return e2e::TempDir(tag); }
};

// ---------------------------------------------------------------------------------------------
// Generation rules over every job that seeded runs put on the boards.

struct Job {
    // Keeps a reference and no copy, so the dump that the job came from must outlive this object.
    // A temporary passed in here would leave j dangling.
    explicit Job(const json& job) : j(job) {}
    const json& j;
    CarData* car = nullptr;
    // Runs parallel to mUnits: rows[i] is the catalogue row of mUnits[i], and the rules use one
    // index for both. The pointers lead into the model's own list, which lets the repair group
    // rule compare addresses.
    std::vector<const UnitData*> rows;  // per entry of mUnits
    std::vector<const ServiceData*> services;
    bool client = false;
    int level = 0;  // the player's
    int licences = 0;
};

using Rule = std::function<std::string(const Job&)>;

// Returns the address of the row inside the model's list, not of a copy. Gives nullptr without a
// model or when no row has that name; the test asserts against that before it runs a rule.
const UnitData* Row(CarData* car, const std::string& name) {
    if (!car) return nullptr;
    for (const auto& row : car->mUnits)
        if (row.mName == name) return &row;
    return nullptr;
}

// Tells whether a part's group is damaged by a premium service of this job, and by which. The
// group comes as a name from the dump, so the service's type is turned into a name before the two
// are compared.
const ServiceData* PremiumOf(const Job& job, const std::string& group) {
    for (const ServiceData* s : job.services)
        if (s && s->mChangeToPremium && kGroups[static_cast<int>(s->mType)] == group) return s;
    return nullptr;
}

// Each rule returns an empty string when the job keeps it, otherwise the reason for the failure
// message. The name is also the key under which failures are counted, so it must be unique. Rules
// read car, rows and services without null checks, so these have to be filled and asserted first.
const std::vector<std::pair<const char*, Rule>> kRules = {
    {"client jobs have no missing part",
     [](const Job& job) -> std::string {
         // Auction bikes may lack parts, so this rule passes them at once.
         if (!job.client) return "";
         for (const auto& u : job.j["mUnits"])
             if (u["mStatusBaseType"] == "Miss" || u["mStatus"] == 0) return "missing " + u["mName"].get<std::string>();
         return "";
     }},
    {"conditions lie in the band of their status",
     [](const Job& job) -> std::string {
         for (const auto& u : job.j["mUnits"]) {
             const int v = u["mStatus"];
             const std::string s = u["mStatusBaseType"];
             // The bands meet without a gap: 33 passes only as Red and 34 only as Yellow. A
             // condition of 67 or more fails with whatever status, so a job still open on a board
             // can have no green or premium part.
             const bool ok = (s == "Red" && v >= 1 && v <= 33) || (s == "Yellow" && v >= 34 && v <= 66) ||
                             (s == "Miss" && v == 0);
             if (!ok || u["mStatusType"] != u["mStatusBaseType"]) return u["mName"].get<std::string>() + " " + s;
         }
         return "";
     }},
    {"premium services damage only to red and mark their parts; auctions have none",
     [](const Job& job) -> std::string {
         // Checks the kind through the services, so an auction fails even if no part of it carries
         // the mark. The loop over the parts then wants the mark on exactly those whose group has
         // a premium service: a mark too many fails just like one too few.
         for (const ServiceData* s : job.services)
             if (s && s->mChangeToPremium && !job.client) return "auction with premium " + s->mCode;
         for (const auto& u : job.j["mUnits"]) {
             const bool premium = PremiumOf(job, u["mType"]) != nullptr;
             if (premium && u["mStatusBaseType"] != "Red") return u["mName"].get<std::string>() + " not red";
             if (u["mChangeToPremium"] != premium) return u["mName"].get<std::string>() + " premium mark wrong";
         }
         return "";
     }},
    {"outside premium services windows are red and dashboards yellow",
     [](const Job& job) -> std::string {
         for (std::size_t i = 0; i < job.rows.size(); ++i) {
             const auto& u = job.j["mUnits"][i];
             // Parts of a premium group are left to the rule above, which wants them red. Without
             // this skip a premium dashboard, which must be red there, would fail here for not
             // being yellow.
             if (PremiumOf(job, u["mType"])) continue;
             if (job.rows[i]->mType == UnitState::Window && u["mStatusBaseType"] != "Red") return u["mName"];
             if (job.rows[i]->mType == UnitState::Dashboard && u["mStatusBaseType"] != "Yellow") return u["mName"];
         }
         return "";
     }},
    {"bonus time is 20 s a part, 5 s a part in the way, 20 s a yellow part; none at auction",
     [](const Job& job) -> std::string {
         // A yellow part with two entries in mDetached counts 20 + 2 * 5 + 20 = 50 seconds, a red
         // one with none just 20. For an auction the loop does not run at all, so the expected
         // time stays 0.
         double expected = 0;
         for (std::size_t i = 0; i < job.rows.size() && job.client; ++i)
             expected += 20 + 5.0 * static_cast<double>(job.rows[i]->mDetached.size()) +
                         (job.j["mUnits"][i]["mStatusBaseType"] == "Yellow" ? 20 : 0);
         const double got = job.j["mTime"];
         return std::abs(got - expected) < 1e-3 ? "" : "time " + std::to_string(got) + " expected " + std::to_string(expected);
     }},
    {"pay and points follow each part's status",
     [](const Job& job) -> std::string {
         // Whole-number division drops the rest for each part, so the sums must be built part by
         // part. A price of 155 pays 15 when red, 31 when yellow and 170 when missing. In a
         // premium group it pays 465 / 10 = 46, not 3 * 15 = 45, because the factor is applied
         // before the division.
         int cash = 0, points = 0;
         for (std::size_t i = 0; i < job.rows.size(); ++i) {
             const auto& u = job.j["mUnits"][i];
             const int price = job.rows[i]->mPrice, p = job.rows[i]->mPoints;
             const std::string s = u["mStatusBaseType"];
             if (s == "Red") cash += PremiumOf(job, u["mType"]) ? 3 * price / 10 : price / 10;
             if (s == "Yellow") cash += price / 5;
             if (s == "Miss") cash += price + price / 10;
             // An auction gives the plain points of the row whatever the status. For a client a
             // yellow part counts three times and any other twice, so a row of 2 points gives 6 or
             // 4.
             points += !job.client ? p : s == "Yellow" ? 3 * p : 2 * p;
         }
         if (job.j["mCash"] != cash) return "cash " + job.j["mCash"].dump() + " expected " + std::to_string(cash);
         if (job.j["mPlayerPoints"] != points) return "points " + job.j["mPlayerPoints"].dump() + " expected " + std::to_string(points);
         return "";
     }},
    {"auction prices are steps of 10, at least 10, 0.8 to 1.1 of the bike less its missing parts",
     [](const Job& job) -> std::string {
         const int price = job.j["mPrice"];
         if (job.client) return price == 0 ? "" : "client job with a price";
         int missing = 0;
         for (std::size_t i = 0; i < job.rows.size(); ++i)
             if (job.j["mUnits"][i]["mStatus"] == 0) missing += job.rows[i]->mPrice;
         // The margins of 10.5 and 0.5 leave room for rounding to steps of 10. A base of 5000
         // allows 3989.5 to 5500.5, thus prices from 3990 to 5500. When the missing parts eat up
         // the whole price of the bike, both bounds become 10 and only a price of 10 passes.
         const double base = job.car->mPrice - missing;
         const double lo = std::max(10.0, 0.8 * base - 10.5), hi = std::max(10.0, 1.1 * base + 0.5);
         if (price % 10 != 0 || price < 10 || price < lo || price > hi)
             return "price " + std::to_string(price) + " for " + std::to_string(base);
         return "";
     }},
    {"avatars: 1 to 4 for Car_2 and Car_6, 6 to 24 for the others, 0 at auction",
     [](const Job& job) -> std::string {
         const int c = job.j["mClient"];
         const std::string car = job.j["mCar"];
         // The two ranges leave out 5, so a client job with avatar 5 fails for every model.
         const bool ok = !job.client                          ? c == 0
                         : (car == "Car_2" || car == "Car_6") ? c >= 1 && c <= 4
                                                              : c >= 6 && c <= 24;
         return ok ? "" : "avatar " + std::to_string(c);
     }},
    {"model licensed; parts and services within the player's level; job level of its highest part",
     [](const Job& job) -> std::string {
         const int car = static_cast<int>(job.car->mType);
         if (car >= job.licences) return "model without licence";
         // Every row counts towards the top level, also those of a repair group that lie above the
         // player's own level. A job can therefore rightly carry a higher level than the player
         // who sees it.
         int top = 0;
         for (const UnitData* row : job.rows) {
             // A repair group is damaged whole, whatever the level of its other rows.
             if (!row->mRepairGroup && row->mLevel > job.level) return row->mName + " above the player's level";
             top = std::max(top, row->mLevel);
         }
         // A service has one level for each model, indexed by the model's number. Zero or less
         // means it is not offered for that model, so testing only against the player's level
         // would let such a service through.
         for (const ServiceData* s : job.services)
             if (s->mLevel[static_cast<std::size_t>(car)] <= 0 || s->mLevel[static_cast<std::size_t>(car)] > job.level)
                 return s->mCode + " not offered for this model and level";
         return job.j["mPlayerLevel"] == top ? "" : "level " + job.j["mPlayerLevel"].dump();
     }},
    {"one service a group; every part belongs to one of them; whole repair groups",
     [](const Job& job) -> std::string {
         std::set<UnitState> groups;
         for (const ServiceData* s : job.services)
             if (!groups.insert(s->mType).second) return "two services of one group";
         // Both lists must be empty or both filled; only a mix of the two fails.
         if (job.services.empty() != job.rows.empty()) return "services without parts or parts without service";
         if (job.j["mDamaged"] != job.rows.size()) return "mDamaged " + job.j["mDamaged"].dump();
         for (std::size_t i = 0; i < job.rows.size(); ++i) {
             const auto& u = job.j["mUnits"][i];
             const int g = Enum(kGroups, u["mType"]);
             if (g < 0 || !groups.count(static_cast<UnitState>(g))) return u["mName"].get<std::string>() + " of no service";
             if (!job.rows[i]->mRepairGroup) continue;
             for (const auto& row : job.car->mUnits) {
                 if (row.mRepairGroup != job.rows[i]->mRepairGroup) continue;
                 // Compares addresses, which works because Row returned pointers into this same
                 // list. Matching by content would need a notion of equality between rows.
                 if (std::find(job.rows.begin(), job.rows.end(), &row) == job.rows.end())
                     return row.mName + " left out of its repair group";
             }
         }
         return "";
     }},
    {"a palette colour, on the board for at most 899 s",
     [](const Job& job) -> std::string {
         const auto& c = job.j["mColor"];
         // The components are compared exactly, without a tolerance, so the colour in the dump has
         // to be the palette's own value to the last bit, with an alpha of 1.
         const bool palette = std::any_of(CarColors::kPalette.begin(), CarColors::kPalette.end(), [&](const tv::Color& p) {
             return p.r == c[0].get<float>() && p.g == c[1].get<float>() && p.b == c[2].get<float>() && c[3] == 1.0;
         });
         const int t = job.j["mAvailableTime"];
         if (!palette) return "colour " + c.dump();
         // A job with 0 seconds left must already be gone from the board, so 1 is the lowest value
         // allowed.
         return t >= 1 && t <= 899 ? "" : "available for " + std::to_string(t);
     }},
};

// Collects the jobs of two seeded runs, looks up their model, parts and services in the catalogue
// and puts each distinct job through kRules. Twelve dumps 250 seconds apart cover 3000 seconds,
// more than three times the longest stay on a board, so the jobs change many times within a run.
TEST_F(Jobs, SeededRunsGiveJobsThatKeepTheGeneratorsRules) {
    struct Config {
        int seed, level, licences;
    };
    // Shared by both configurations. A job stays open over several dumps, and its signature makes
    // sure that it is checked and counted only once.
    std::set<std::string> seen;
    // Every model and service, then a young workshop with three licences.
    const std::vector<Config> configs = {{7, 20, 6}, {9, 3, 3}};
    int premium = 0, missing = 0, yellow = 0, fewAvatars = 0;
    for (const Config& cfg : configs) {
        auto dir = Dir("jobrules");
        WriteSaves(dir, cfg.level, cfg.licences);
        const auto dumps = RunWithDumps(dir, cfg.seed, 250, 12);
        for (const json& dump : dumps) {
            // With a licence for every model, no two open jobs of one kind share a model.
            std::set<std::string> models;
            for (const json& j : dump["mList"]) {
                // The key is kind plus model, so a client job and an auction may still share a
                // model. With fewer licences than models the check is left out.
                if (cfg.licences == 6) {
                    EXPECT_TRUE(models.insert(j["mType"].get<std::string>() + j["mCar"].get<std::string>()).second)
                        << "two open jobs of one kind and model: " << j["mCar"];
                }
            }
            ExpectListMatchesBoards(dump, "seed " + std::to_string(cfg.seed));
        }
        // Made anew for each configuration, so every rule can report up to three jobs per seed.
        std::map<std::string, int> failures;
        for (const json& dump : dumps) {
            for (const json& j : dump["mList"]) {
                if (!seen.insert(Signature(j)).second) continue;
                Job job(j);
                job.client = j["mType"] == "Client";
                job.level = cfg.level;
                job.licences = cfg.licences;
                // The lookups must succeed before the rules run. A failed ASSERT ends the whole
                // test here, where going on would make the rules follow a null pointer.
                job.car = CarData::Get(CarStateFromName(j["mCar"]));
                ASSERT_NE(job.car, nullptr) << j.dump();
                for (const auto& code : j["mServices"]) {
                    job.services.push_back(ServiceData::Get(code));
                    ASSERT_NE(job.services.back(), nullptr) << code;
                }
                for (const auto& u : j["mUnits"]) {
                    job.rows.push_back(Row(job.car, u["mName"]));
                    ASSERT_NE(job.rows.back(), nullptr) << u.dump();
                    yellow += u["mStatusBaseType"] == "Yellow";
                    missing += u["mStatusBaseType"] == "Miss";
                }
                premium += std::any_of(j["mUnits"].begin(), j["mUnits"].end(), [](const json& u) { return u["mChangeToPremium"] == true; });
                fewAvatars += job.client && j["mClient"] >= 1 && j["mClient"] <= 4;
                for (const auto& [name, rule] : kRules) {
                    const std::string why = rule(job);
                    // The order matters: the counter only rises when there is a reason, so jobs
                    // that keep the rule do not use up its three reports.
                    if (why.empty() || failures[name]++ >= 3) continue;
                    ADD_FAILURE() << "seed " << cfg.seed << ": " << name << ": " << why << "\n" << j.dump();
                }
            }
        }
    }
    // The rules met every case they speak of.
    EXPECT_GE(seen.size(), 60u);
    // A rule about premium, missing or yellow parts passes without testing anything if no such
    // part turns up. These counters make the test fail if the seeds stop producing those cases.
    EXPECT_GT(premium, 0);
    EXPECT_GT(missing, 0);
    EXPECT_GT(yellow, 0);
    EXPECT_GT(fewAvatars, 0);
}

// ---------------------------------------------------------------------------------------------
// The jobs file.

// The "Order" group that a job of the dump must be written as.
std::vector<std::vector<std::string>> ExpectedRecords(const json& j) {
    // Writes the records in the order of the file, since the test compares the two lists position
    // by position. Each value is the text the file should hold, not a number, so a different way
    // of writing the same number would fail as well.
    auto i = [](const json& v) { return std::to_string(v.get<int>()); };
    std::vector<std::vector<std::string>> r;
    r.push_back({"Type", std::to_string(Enum(kKinds, j["mType"])), std::to_string(Enum(kPlaces, j["mStatus"]))});
    r.push_back({"Car", std::to_string(static_cast<int>(CarStateFromName(j["mCar"])))});
    std::vector<std::string> color = {"Color"};
    // Only three components go into the file, the alpha is left out. The cast cuts and does not
    // round: 0.5 becomes 127.5 and is written as 127.
    for (int k = 0; k < 3; ++k) color.push_back(std::to_string(static_cast<int>(j["mColor"][k].get<float>() * 255.0f)));
    r.push_back(color);
    r.push_back({"Client", i(j["mClient"])});
    r.push_back({"Level", i(j["mPlayerLevel"])});
    r.push_back({"Player", i(j["mPlayerPoints"])});
    r.push_back({"Cash", i(j["mCash"])});
    r.push_back({"Price", i(j["mPrice"])});
    r.push_back({"Costs", i(j["mCosts"])});
    r.push_back({"New", j["mNew"] == true ? "1" : "0"});
    // A placeholder for the one value whose text is not predicted. It has to stay the record at
    // index 10, because the test reaches for it there.
    r.push_back({"Time", "<float>"});
    r.push_back({"Available", i(j["mAvailableTime"])});
    std::vector<std::string> services = {"Services"};
    // A job without services still gets the record, with its name alone.
    for (const auto& s : j["mServices"]) services.push_back(s);
    r.push_back(services);
    // The values after the code are condition, present status, original status, detected flag and
    // group. "Unit:C2S1:0:4:4:0:1" is thus a missing engine part that has not been detected yet.
    for (const auto& u : j["mUnits"])
        r.push_back({"Unit", u["mCode"], i(u["mStatus"]), std::to_string(Enum(kStatus, u["mStatusType"])),
                     std::to_string(Enum(kStatus, u["mStatusBaseType"])), u["mDetected"] == true ? "1" : "0",
                     std::to_string(Enum(kGroups, u["mType"]))});
    std::vector<std::string> detached = {"UnitsDetached"};
    for (const auto& c : j["mUnitsDetachedCode"]) detached.push_back(c);
    r.push_back(detached);
    return r;
}

// The pause follows the dump with no frame in between, so the file and the dump describe the same
// moment and even the countdowns must agree.
TEST_F(Jobs, PauseWritesTheBoardJobsInTheFileLayout) {
    auto dir = Dir("joblayout");
    WriteSaves(dir, 20, 6);
    auto dumps = RunWithDumps(dir, 21, 700, 1, "pause\n");
    ASSERT_EQ(dumps.size(), 1u);
    const json& jobs = dumps[0];
    ASSERT_GE(jobs["mList"].size(), 8u);

    const std::string text = e2e::Decode(e2e::ReadFile(dir + "/Orders.dat"));
    const auto groups = Parse(text);
    // Besides one group for each job there are Data and the closing X, hence the 2. Once this
    // holds, the first groups can be indexed together with the job list.
    ASSERT_EQ(groups.size(), jobs["mList"].size() + 2) << text;
    for (std::size_t g = 0; g < jobs["mList"].size(); ++g) {
        const json& j = jobs["mList"][g];
        ASSERT_EQ(groups[g].name, "Order");
        auto expected = ExpectedRecords(j);
        auto got = groups[g].records;
        ASSERT_EQ(got.size(), expected.size()) << "group " << g << " of " << text;
        // The bonus time is a float in the game's number format.
        ASSERT_EQ(got[10].size(), 2u);
        EXPECT_EQ(got[10][0], "Time");
        EXPECT_NEAR(std::stod(got[10][1]), j["mTime"].get<double>(), 1e-3) << got[10][1];
        // The time was compared with a tolerance just above, so the placeholder takes its place
        // and one comparison covers all the other records.
        got[10] = expected[10];
        EXPECT_EQ(got, expected) << "group " << g << ", job " << j.dump();
    }
    const Group& data = groups[groups.size() - 2];
    EXPECT_EQ(data.name, "Data");
    using Records = std::vector<std::vector<std::string>>;
    EXPECT_EQ(data.records, (Records{{"TimeClient", std::to_string(jobs["mGenerateTimeClient"].get<int>())},
                                     {"TimeAuction", std::to_string(jobs["mGenerateTimeAuction"].get<int>())}}));
    EXPECT_EQ(groups.back().name, "X");
    EXPECT_TRUE(groups.back().records.empty());
}

// A crafted file: board jobs (premium client, auction), a lift job with detached parts and a
// float bonus time, two parked jobs. `k` seconds of board countdown have passed.
std::string CraftedJobs(int k, bool damaged = false) {
    // With k = 5 the board jobs have 807 and 450 seconds left and the Data group reads 22 and 24.
    // The jobs on the lift and in the parking keep their times whatever k is, because only the
    // board clock is meant to run.
    const std::string client =
        "|Order^Type:1:0^Car:0^Color:33:33:33^Client:7^Level:2^Player:28^Cash:160^Price:0^Costs:0^New:0^Time:85"
        "^Available:" + std::to_string(812 - k) +
        "^Services:K9:P1^Unit:C1K18:20:1:1:0:2^Unit:C1K30:12:1:1:1:2^Unit:C1P4:40:2:2:0:0^UnitsDetached";
    // The added part has a code of another model, C1 on a job for Car 1 whose own part is C2S1.
    // Only that part should be lost, not the job around it.
    const std::string auction =
        "|Order^Type:2:0^Car:1^Color:185:0:0^Client:0^Level:2^Player:6^Cash:495^Price:4560^Costs:0^New:0^Time:0"
        "^Available:" + std::to_string(455 - k) + "^Services:S2^Unit:C2S1:0:4:4:0:1" +
        (damaged ? "^Unit:C1K16:10:1:1:0:1" : "") + "^UnitsDetached";
    // The first part stands at 100 with status 3 over an original 2, a yellow part already made
    // green, so work in progress has to survive as well. A time of 37.5 can be held exactly in a
    // float and so can come back as the same text.
    const std::string lift =
        "|Order^Type:1:1^Car:0^Color:73:116:176^Client:9^Level:1^Player:40^Cash:120^Price:0^Costs:0^New:1^Time:37.5"
        "^Available:640^Services:K1^Unit:C1K16:100:3:2:1:2^Unit:C1K17:10:1:1:1:2^UnitsDetached:C1K16:C1K17";
    const std::string parked1 =
        "|Order^Type:2:2^Car:1^Color:10:50:100^Client:0^Level:2^Player:8^Cash:300^Price:3000^Costs:2700^New:1^Time:0"
        "^Available:300^Services:R1^Unit:C2R1:20:1:1:1:3^UnitsDetached:C2R1";
    // Services has no value here, which tests that an empty list is read and written back as a
    // bare record.
    const std::string parked2 =
        "|Order^Type:1:2^Car:0^Color:210:159:0^Client:12^Level:1^Player:6^Cash:15^Price:0^Costs:0^New:0^Time:0"
        "^Available:700^Services^Unit:C1R1:3:1:1:1:3^UnitsDetached";
    const std::string data = "|Data^TimeClient:" + std::to_string(27 - k) + "^TimeAuction:" + std::to_string(29 - k) + "|X";
    if (!damaged) return client + auction + lift + parked1 + parked2 + data;
    // The bad groups stand between the sound ones, so a reader that gave up at the first of them
    // would lose the jobs behind it. The sound jobs keep the order of the undamaged file, which
    // lets both tests expect the same output.
    return client + "|Order^Type:7:0^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:1^Time:0"
                    "^Available:700^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached" +
           auction + "|Order^Type:1:0^Car:42^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:1^Time:0"
                     "^Available:700^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached" +
           "|Junk^Type:1:0^Car:0" + lift + "|Order^Type:abc:0^Car:0^Color:9:9:9" + parked1 +
           "|Order^Type:1:9^Car:0^Color:1:2:3^Client:8^Level:1^Player:1^Cash:1^Price:0^Costs:0^New:1^Time:0"
           "^Available:700^Services:K1^Unit:C1K16:20:1:1:0:2^UnitsDetached" +
           parked2 + data;
}

// Runs the game on a crafted jobs file, pausing a few seconds after it was read; returns the dump
// taken at the pause and the ticks of the board countdowns since the file was read.
json RunCrafted(const std::string& dir, const std::string& file, int& ticks) {
    WriteSaves(dir, 20, 6);
    e2e::WriteFile(dir + "/Orders.dat", e2e::Encode(file));
    // A tenth of a second a frame: the file is read about a second into the workshop scene.
    auto r = e2e::Run(dir, "--headless --dt 0.1 --seed 5 --script " +
                               e2e::Script(dir, "frames 100\ndump " + dir + "/dump.json\npause\n"));
    EXPECT_EQ(r.code, 0) << r.log;
    const json dump = e2e::ReadJson(dir + "/dump.json");
    // Names in the detached list are turned into codes through the parts of the bike. The outer
    // loop runs over the detached list, so the codes keep its order, which ExpectCraftedPlaces
    // compares.
    json jobs = dump["jobs"];
    // Once the lift job's bike is built, the codes read for it are parts off that bike.
    if (jobs["workshop"].is_object() && dump["workshop"]["bike"].is_object())
        for (const auto& name : dump["workshop"]["detached"])
            for (const auto& part : dump["workshop"]["bike"]["parts"])
                if (part["name"] == name) jobs["workshop"]["mUnitsDetachedCode"].push_back(part["code"]);
    // The client job starts with 812 seconds, so 805 left means 7 ticks. This relies on that job
    // being first in the list; with an empty list the result is -1, which the callers reject.
    ticks = jobs["mList"].empty() ? -1 : 812 - jobs["mList"][0]["mAvailableTime"].get<int>();
    return jobs;
}

void ExpectCraftedPlaces(const json& jobs) {
    // An ASSERT in a helper leaves only the helper, so the calling test goes on after a failure
    // here. Its own check of k then stops it if the list was empty.
    ASSERT_EQ(jobs["mList"].size(), 2u) << jobs.dump();
    EXPECT_EQ(jobs["mList"][0]["mType"], "Client");
    EXPECT_EQ(jobs["mList"][0]["mServices"], json({"K9", "P1"}));
    // The premium mark is not stored: it comes back from the premium service of the group.
    EXPECT_EQ(jobs["mList"][0]["mUnits"][0]["mChangeToPremium"], true);
    EXPECT_EQ(jobs["mList"][0]["mUnits"][1]["mChangeToPremium"], true);
    EXPECT_EQ(jobs["mList"][0]["mUnits"][2]["mChangeToPremium"], false);
    EXPECT_EQ(jobs["mList"][1]["mType"], "Auction");
    EXPECT_EQ(jobs["mList"][1]["mUnits"].size(), 1u);
    EXPECT_EQ(jobs["orderBoard"].size(), 1u);
    EXPECT_EQ(jobs["auctionBoard"].size(), 1u);
    ASSERT_TRUE(jobs["workshop"].is_object()) << jobs.dump();
    EXPECT_EQ(jobs["workshop"]["mStatus"], "Workshop");
    EXPECT_EQ(jobs["workshop"]["mClient"], 9);
    EXPECT_FLOAT_EQ(jobs["workshop"]["mTime"].get<float>(), 37.5f);
    EXPECT_EQ(jobs["workshop"]["mUnitsDetachedCode"], json({"C1K16", "C1K17"}));
    // The file has no record for this number. It counts every part of the job, also the one
    // already brought to 100.
    EXPECT_EQ(jobs["workshop"]["mDamaged"], 2);
    ASSERT_EQ(jobs["parking"].size(), 2u);
    EXPECT_EQ(jobs["parking"][0]["mStatus"], "Parking");
    EXPECT_EQ(jobs["parking"][0]["mCosts"], 2700);
    EXPECT_EQ(jobs["parking"][0]["mUnitsDetachedCode"], json({"C2R1"}));
    EXPECT_EQ(jobs["parking"][1]["mClient"], 12);
    EXPECT_TRUE(jobs["parking"][1]["mServices"].empty());
}

TEST_F(Jobs, CraftedFileComesBackToItsPlacesAndIsWrittenOutUnchanged) {
    auto dir = Dir("jobcraft");
    int k = 0;
    const json jobs = RunCrafted(dir, CraftedJobs(0), k);
    ExpectCraftedPlaces(jobs);
    ASSERT_GE(k, 0);
    // CraftedJobs(k) can only count down, and its shortest countdown starts at 27. The limit keeps
    // k well below that, where the expected text still holds.
    ASSERT_LE(k, 15) << "the pause came too late after the file was read";
    // Only the board countdowns ran; the rest is written back as it was read.
    EXPECT_EQ(e2e::Decode(e2e::ReadFile(dir + "/Orders.dat")), CraftedJobs(k));
}

TEST_F(Jobs, DamagedFileLosesOnlyItsBadGroups) {
    auto dir = Dir("jobdamaged");
    int k = 0;
    const json jobs = RunCrafted(dir, CraftedJobs(0, true), k);
    // The same checks as for the undamaged file: had a bad group been taken in, the list or the
    // parking would hold more jobs than expected.
    ExpectCraftedPlaces(jobs);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 15);
    // Jobs of unknown kind, place or model or of an unreadable kind, a foreign group and a part
    // that is no row of its job's model are gone; every sound job is written back unchanged.
    EXPECT_EQ(e2e::Decode(e2e::ReadFile(dir + "/Orders.dat")), CraftedJobs(k));
}

// ---------------------------------------------------------------------------------------------
// Restarts: the board clock runs before the file is read, yet after reading the job list holds
// exactly the jobs of the two boards, and nothing piles up from one start to the next.

// One start of the game in `dir`: dumps `after` seconds in and again `later` seconds after that;
// the quit right after the last dump saves.
std::pair<json, json> Session(const std::string& dir, int seed, int after, int later) {
    // With --dt 1 frames are seconds, so the second dump is taken after + later seconds from the
    // start. Its jobs are what the quit saves, and the next start is measured against them.
    const std::string script = "frames " + std::to_string(after) + "\ndump " + dir + "/a.json\nframes " +
                               std::to_string(later) + "\ndump " + dir + "/b.json\n";
    auto r = e2e::Run(dir, "--headless --dt 1 --seed " + std::to_string(seed) + " --script " + e2e::Script(dir, script));
    EXPECT_EQ(r.code, 0) << r.log;
    return {e2e::ReadJson(dir + "/a.json")["jobs"], e2e::ReadJson(dir + "/b.json")["jobs"]};
}

TEST_F(Jobs, SavedJobsComeBackOnTheBoardsRunAfterRun) {
    auto dir = Dir("jobrestart");
    WriteSaves(dir, 20, 6);
    // First start without a jobs file: both boards fill, and the quit saves them.
    json previous = Session(dir, 31, 200, 200).second;
    // Without a good number of saved jobs the comparisons after the restarts would prove little.
    ASSERT_GE(previous["mList"].size(), 10u) << previous.dump();
    ExpectListMatchesBoards(previous, "start 1");
    // Each start uses another seed than the one before, so saved jobs cannot reappear merely
    // because the same random sequence is played again.
    for (int start = 2; start <= 4; ++start) {
        const std::string when = "start " + std::to_string(start);
        // The file holds what the last start ended with, no more.
        const auto saved = Parse(e2e::Decode(e2e::ReadFile(dir + "/Orders.dat")));
        const auto savedJobs = std::count_if(saved.begin(), saved.end(), [](const Group& g) { return g.name == "Order"; });
        EXPECT_EQ(static_cast<std::size_t>(savedJobs), previous["mList"].size()) << when;

        // The file is read some seconds in; the first dump comes a minute after the start.
        auto [loaded, later] = Session(dir, 30 + start, 60, 300);
        ExpectListMatchesBoards(loaded, when + ", after reading");
        ExpectListMatchesBoards(later, when + ", 300 s on");
        std::set<std::string> now;
        for (const auto& j : loaded["mList"]) {
            EXPECT_TRUE(now.insert(Signature(j)).second) << when << ": a job twice " << j.dump();
        }
        std::set<std::string> before;
        for (const auto& j : previous["mList"]) {
            before.insert(Signature(j));
            // The dump comes 60 seconds after the start, so a job with less time may rightly have
            // run out by then. One saved with 71 seconds still has at least 11 and must be there;
            // the 10 on top are a margin.
            if (j["mAvailableTime"].get<int>() > 70) {
                EXPECT_TRUE(now.count(Signature(j))) << when << ": saved job not back: " << j.dump();
            }
        }
        for (const auto& j : loaded["mList"]) {
            if (!before.count(Signature(j))) {
                // A job that was not saved must have been made since this start. The check takes
                // such a job to begin with at least 600 seconds, so no less than 540 may be left
                // after one minute.
                EXPECT_GE(j["mAvailableTime"].get<int>(), 600 - 60) << when << ": a job from nowhere: " << j.dump();
            }
        }
        // The next start has to bring back what this one ended with, not the jobs of the first
        // run, so that anything piling up over several starts would show.
        previous = later;
    }
}

} // namespace
