// Career.dat: licences, workshop sets and tools bought.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {"Career.dat", [] { Career::Load(); }, [] { Career::Save(); }, [] {
        fuzz::Check(Career::mWorkshopSet >= 0 && Career::mWorkshopSet <= 2, "workshop set in 0..2");
        fuzz::Check(Career::mToolboxSet >= 0 && Career::mToolboxSet <= 3, "toolbox set in 0..3");
        fuzz::Check(Career::mVulcanizationSet >= 0 && Career::mVulcanizationSet <= 3, "vulcanization set in 0..3");
        fuzz::Check(Career::mLicences.size() == LicenceData::mList.size(), "one licence per licence row");
    }});
    return 0;
}
