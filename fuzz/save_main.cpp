// Main.dat: the player's money, level, options and tutorial flags.
#include "SaveSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last lambda holds the rules Player must meet once a save has been read, including one
    // made of damaged input.
    fuzz::CheckSaveFile(data, size, {"Main.dat", [] { Player::Load(); }, [] { Player::Save(); }, [] {
        fuzz::Check(Player::mLevel >= 1, "level is at least 1", std::to_string(Player::mLevel));
        fuzz::Check(Player::mPointsLevelUpStep > 0, "level step is positive");
        // Both comparisons are false for NaN, so a volume read as not-a-number fails here just as
        // 1.5 does.
        fuzz::Check(Player::mMusic >= 0.0f && Player::mMusic <= 1.0f, "music volume in 0..1");
        fuzz::Check(Player::mSound >= 0.0f && Player::mSound <= 1.0f, "sound volume in 0..1");
        fuzz::Check(Player::mQuality >= 0 && Player::mQuality <= 2, "quality in 0..2");
    }});
    return 0;
}
