// TaskData.dat: the task levels.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {"TaskData.dat", [] { TaskData::Load(); }, [] { TaskData::Save(); }, [] {
        fuzz::Check(TaskData::mLevelCareer >= 0, "career level is not negative");
        // Entries are dereferenced without a null test, so this check relies on every pointer in
        // mCyclic being set.
        for (const auto& t : TaskData::mCyclic) fuzz::Check(t->mLevel >= 0, "cyclic level is not negative");
    }});
    return 0;
}
