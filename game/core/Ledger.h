#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Every change of the player's cash, coins and points with what caused it: a job's settlement, an
// auction's win, a purchase, a reward taken, a gift, a coin skip, the ride's earnings.
struct LedgerEntry {
    std::string cause; // "none" when nothing named one
    std::string id;    // what caused it (a job, a task, a thing bought)
    int64_t cash = 0;
    int64_t coins = 0;
    int64_t points = 0;
    int64_t earned = 0; // of the cash, what counts as earned (the Cash statistic)
};

class Ledger {
public:
    // The cause of every change made while it lives; the changes of one cause make one entry.
    class Cause {
    public:
        Cause(std::string cause, std::string id);
        ~Cause();
        Cause(const Cause&) = delete;
        Cause& operator=(const Cause&) = delete;

    private:
        std::string mCause, mId;
        size_t mEntry;
        bool mOuter;
    };

    static void Record(int64_t cash, int64_t coins, int64_t points, int64_t earned = 0);
    static const std::vector<LedgerEntry>& Entries();
    static void Clear();
    static void RegisterDump();
};
