/*
 * Registers a "statistics" dump that builds a JSON object from the achievement list when it is
 * asked for, so the values are those of that moment.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "game/career/Achievement.h"

namespace {

nlohmann::json StatisticsState() {
    // Starting as an object makes an empty list come out as {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& a : Achievement::mList) {
        if (!a || !a->mData) continue;
        // Keyed by type name, so a later entry of the same type replaces an earlier one.
        out[ToString(a->mData->mType)] = {{"code", a->mData->mCode},
                                          {"mCount", a->mCount},
                                          {"mTotal", a->mData->mTotal},
                                          {"percent", a->GetPercent()},
                                          {"mDone", a->mDone},
                                          {"mShowing", a->mShowing},
                                          {"mId", a->mData->mId}};
    }
    return out;
}

} // namespace

void Achievement::RegisterDump() { tv::Dump::Register("statistics", [] { return StatisticsState(); }); }
