// The repair-stand placements: every lookup answers with finite numbers, and a record written by
// the saver reads back the same.
#include <cmath>

#include "FuzzSupport.h"
#include "game/core/Helper.h"
#include "game/vehicles/RepairLoader.h"

namespace {

bool Finite(const tv::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    RepairLoader::LoadText(std::string(fuzz::Bytes(data, size)));
    // A copy, since the second LoadText replaces mUnits. Only the first 16 units are used, which
    // bounds the work for one input.
    const auto units = RepairLoader::mUnits;
    std::string saved;
    for (size_t i = 0; i < units.size() && i < 16; ++i) {
        // The name is the part before the first colon, with the blanks round it cut off: " stand :
        // 1" gives "stand". A blank name becomes empty and is still looked up.
        std::string name = Helper::Split(units[i], ':')[0];
        const auto first = name.find_first_not_of(" \t\r\n");
        name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
        const tv::Vec3 p = RepairLoader::GetPosition(name), r = RepairLoader::GetRotationEuler(name),
                       s = RepairLoader::GetScale(name);
        Check(Finite(p) && Finite(r) && Finite(s), "placements are finite", units[i]);
        // Such names are looked up but not saved: these characters separate the parts of the text,
        // so the record would be split differently when read back.
        if (name.empty() || name.find_first_of("|:,") != std::string::npos) continue;
        // Lookups go by name, so a repeated name would only save the same placement again. The
        // name must stand at the start of a line: the first test finds later records, the second
        // the very first one, and a saved "ab" does not count as "b".
        if (saved.find("\n" + name + ":") != std::string::npos || saved.rfind(name + ":", 0) == 0) continue;
        RepairSaver::Save(saved, name, p, r, s);
    }

    // What was read, saved, reads back to the same texts.
    RepairLoader::LoadText(saved);
    std::string resaved;
    for (const auto& piece : RepairLoader::mUnits) {
        std::string name = Helper::Split(piece, ':')[0];
        const auto first = name.find_first_not_of(" \t\r\n");
        // A piece with only blanks holds no record, such as what may remain after the last
        // separator.
        if (first == std::string::npos) continue;
        name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
        RepairSaver::Save(resaved, name, RepairLoader::GetPosition(name), RepairLoader::GetRotationEuler(name),
                          RepairLoader::GetScale(name));
    }
    // Compares whole texts, so the order of the records must survive as well as their numbers.
    Check(resaved == saved, "saved placements read back the same", saved + "\n" + resaved);
    return 0;
}
