#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

// Poses of part models on the repair stand, kept per part kind (UnitData::mPart) in the text asset
// "RepairPositions": records "<name>:<x>,<y>,<z>:<rx>,<ry>,<rz>:<sx>,<sy>,<sz>|" one per line,
// numbers always with '.' as the decimal point.
// On the repair stand: reads the table when the stand starts.
class RepairLoader : public tv::Component {
    TV_COMPONENT(RepairLoader)
public:
    template <class B>
    static void Reflect(B&) {}
    void Start() override { Load(); }

    // The table split at every '|': one record per piece, with the line break before it.
    static std::vector<std::string> mUnits;

    static std::string AssetPath();
    // Reads the asset and replaces the table; false (logged) when it is missing.
    static bool Load();
    static void LoadText(const std::string& text);

    // Lookups by exact part name; a part without a record is placed at the origin, unrotated,
    // at scale 1, with a log line.
    static tv::Vec3 GetPosition(const std::string& unit);
    static tv::Vec3 GetRotationEuler(const std::string& unit);
    static tv::Vec3 GetScale(const std::string& unit);
};

class RepairSaver {
public:
    // Appends one record for `name`, followed by a line break.
    static void Save(std::string& data, const std::string& name, const tv::Vec3& pos, const tv::Vec3& rot,
                     const tv::Vec3& scale);
    // A float in the general form with at most seven significant digits and '.' as the point.
    static std::string FormatNumber(float value);
};
