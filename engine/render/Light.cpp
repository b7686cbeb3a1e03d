/*
 * Keeps the lists of enabled lights and lens flares that allLights and allFlares hand out. Objects
 * join in OnEnable and leave in OnDisable. The destructors remove them as well, because the lists
 * hold raw pointers that must not outlive their objects.
 */
#include "engine/render/Light.h"

#include "engine/render/LensFlare.h"
#include "engine/render/RenderInternal.h"

namespace tv {
namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> l;
    return l;
}
std::vector<LensFlare*>& Flares() {
    static std::vector<LensFlare*> l;
    return l;
}
} // namespace

Light::~Light() { detail::ListRemove(Lights(), this); }
void Light::OnEnable() { detail::ListAdd(Lights(), this); }
void Light::OnDisable() { detail::ListRemove(Lights(), this); }
const std::vector<Light*>& Light::allLights() { return Lights(); }

// The match is exact and case-sensitive. On false, kind keeps its earlier value, Point by default.
bool Light::ReadKind(const Json& j, LoadContext&) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "directional") kind = Kind::Directional;
    else if (s == "point") kind = Kind::Point;
    else if (s == "spot") kind = Kind::Spot;
    else return false;
    return true;
}

LensFlare::~LensFlare() { detail::ListRemove(Flares(), this); }
void LensFlare::OnEnable() { detail::ListAdd(Flares(), this); }
void LensFlare::OnDisable() { detail::ListRemove(Flares(), this); }
const std::vector<LensFlare*>& LensFlare::allFlares() { return Flares(); }

} // namespace tv
