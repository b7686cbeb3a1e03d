#pragma once
// The replay of a play as scripts of the game: one for each start, split where the game quit.
#include <string>
#include <vector>

#include "Explorer.h"

namespace explore {

struct ReplayPart {
    std::string language; // the start's
    std::string lines;
};

// `startFrames[i + skip]` is how long the i-th start waited for the workshop in the play; each part
// waits as long before its first step. `skip` passes starts the replay does not make.
std::vector<ReplayPart> SplitAtQuits(const std::vector<Step>& steps, const std::vector<long>& startFrames, size_t skip);

} // namespace explore
