/*
 * Turns a play's steps into one script for each start of the game, beginning where possible with
 * the wait that start had.
 */
#include "Replay.h"

namespace explore {

std::vector<ReplayPart> SplitAtQuits(const std::vector<Step>& steps, const std::vector<long>& startFrames, size_t skip) {
    std::vector<ReplayPart> parts{{"en", ""}};
    for (const Step& s : steps) {
        if (s.restart) {
            parts.back().lines += "quit\n";
            parts.push_back({s.language, ""});
            continue;
        }
        parts.back().lines += s.lines + "\n";
        // The game already quit during these lines, so no quit line is added; the next part keeps
        // the language.
        if (s.quits) parts.push_back({parts.back().language, ""});
    }
    parts.back().lines += "frames 2\n";
    for (size_t i = 0; i < parts.size(); ++i)
        if (i + skip < startFrames.size())
            parts[i].lines = "frames " + std::to_string(startFrames[i + skip]) + "\n" + parts[i].lines;
    return parts;
}

} // namespace explore
