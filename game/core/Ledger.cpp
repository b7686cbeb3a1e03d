/*
 * Collects changes of cash, coins and points in one list, each under the cause open at the time. A
 * Cause object publishes its name, id and entry slot through three static pointers, and Record
 * adds to that slot or opens a new entry.
 */
#include "game/core/Ledger.h"

#include "engine/core/Dump.h"

#include <nlohmann/json.hpp>

namespace {

constexpr size_t kNoEntry = static_cast<size_t>(-1);

std::vector<LedgerEntry> sEntries;
// The innermost open cause: a purchase made inside a settlement is the settlement's.
const std::string* sCause = nullptr;
const std::string* sId = nullptr;
size_t* sEntry = nullptr;

} // namespace

Ledger::Cause::Cause(std::string cause, std::string id)
    : mCause(std::move(cause)), mId(std::move(id)), mEntry(kNoEntry), mOuter(sCause == nullptr) {
    // A nested cause leaves the pointers alone, so its changes go to the outer one.
    if (!mOuter) return;
    sCause = &mCause;
    sId = &mId;
    sEntry = &mEntry;
}

Ledger::Cause::~Cause() {
    if (!mOuter) return;
    sCause = nullptr;
    sId = nullptr;
    sEntry = nullptr;
}

void Ledger::Record(int64_t cash, int64_t coins, int64_t points, int64_t earned) {
    // A change of nothing must not create an entry.
    if (cash == 0 && coins == 0 && points == 0 && earned == 0) return;
    if (sEntry && *sEntry != kNoEntry) {
        // Kept as an index because growth of the vector can move the entries.
        LedgerEntry& e = sEntries[*sEntry];
        e.cash += cash;
        e.coins += coins;
        e.points += points;
        e.earned += earned;
        return;
    }
    sEntries.push_back({sCause ? *sCause : "none", sId ? *sId : "", cash, coins, points, earned});
    if (sEntry) *sEntry = sEntries.size() - 1;
}

const std::vector<LedgerEntry>& Ledger::Entries() { return sEntries; }

void Ledger::Clear() { sEntries.clear(); }

void Ledger::RegisterDump() {
    tv::Dump::Register("ledger", [] {
        nlohmann::json list = nlohmann::json::array();
        for (const LedgerEntry& e : sEntries)
            list.push_back({{"cause", e.cause}, {"id", e.id}, {"cash", e.cash}, {"coins", e.coins}, {"points", e.points},
                            {"earned", e.earned}});
        return list;
    });
}
