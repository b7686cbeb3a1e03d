// Tasks.dat: the tasks on offer and the time to the next one.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {"Tasks.dat", [] { Task::Load(); }, [] { Task::Save(); }, [] {
        fuzz::Check(Task::mTimeNew >= 0.0f && Task::mTimeNew <= 360.0f, "offer time in 0..360");
        for (const auto& task : Task::mList) {
            fuzz::Check(task && task->mData, "every task has its definition");
            fuzz::Check(task->mDone >= 0, "done count is not negative");
        }
    }});
    return 0;
}
