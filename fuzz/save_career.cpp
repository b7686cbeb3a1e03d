// Career.dat: licences, buildings and their variants, workshop sets and tools bought.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last function runs twice: on what the raw input gave and again after the rewritten file
    // is loaded. Values outside these ranges in the input must therefore be corrected by the load
    // itself.
    fuzz::CheckSaveFile(data, size, {"Career.dat", [] { Career::Load(); }, [] { Career::Save(); }, [] {
        fuzz::Check(Career::mWorkshopSet >= 1 && Career::mWorkshopSet <= 2, "workshop set in 1..2");
        fuzz::Check(Career::mToolboxSet >= 1 && Career::mToolboxSet <= 3, "toolbox set in 1..3");
        fuzz::Check(Career::mVulcanizationSet >= 1 && Career::mVulcanizationSet <= 3, "vulcanization set in 1..3");
        // GetSets gives pointers to the selections of building 1 or 2, so the stored values
        // themselves are read.
        for (int b = 1; b <= 2; ++b)
            for (const int* set : Career::GetSets(b)) fuzz::Check(*set >= 1 && *set <= 3, "element selection in 1..3");
        fuzz::Check(Career::mLicences.size() == LicenceData::mList.size(), "one licence per licence row");
    }});
    return 0;
}
