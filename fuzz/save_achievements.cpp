// Achievements.dat: the statistics.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {"Achievements.dat", [] { Achievement::Load(); }, [] { Achievement::Save(); }, [] {
        fuzz::Check(Achievement::mList.size() == AchievementData::mList.size(), "one statistic per row");
        // The sizes were found equal above, so each index fits both lists. Statistic i must belong
        // to row i, so damaged input cannot leave them reordered.
        for (size_t i = 0; i < Achievement::mList.size(); ++i)
            fuzz::Check(Achievement::mList[i]->mData == AchievementData::mList[i], "statistics keep their rows");
    }});
    return 0;
}
