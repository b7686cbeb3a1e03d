// Version.dat: the version text and the play time.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CheckSaveFile(data, size, {"Version.dat", [] { Player::Load(); }, [] { Player::Save(); }, [] {
        fuzz::Check(Player::mTime >= 0, "play time is not negative", std::to_string(Player::mTime));
        // These characters structure the save text: | opens a group, ^ a record and : a value, so
        // one inside the version would split its record.
        fuzz::Check(Player::mVersion.find_first_of("|^:") == std::string::npos, "version holds no separator",
                    Player::mVersion);
    }});
    return 0;
}
