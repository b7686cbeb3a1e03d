#pragma once
#include "engine/core/Types.h"

#include <vector>

namespace tv {

// A light of the scene. Directional lights shine along the object's forward (+Z); point and
// spot lights sit at its position (a spot shines along forward within spotAngle).
class Light : public Component {
    TV_COMPONENT(Light)
public:
    enum class Kind { Directional, Point, Spot };

    template <class B>
    static void Reflect(B& b) {
        b.Custom("kind", &Light::ReadKind);
        b.Field("color", &Light::color);
        b.Field("intensity", &Light::intensity);
        b.Field("range", &Light::range);
        b.Field("spotAngle", &Light::spotAngle);
        b.Field("shadows", &Light::shadows);
        b.Field("shadowStrength", &Light::shadowStrength);
    }

    Kind kind = Kind::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;     // point and spot
    float spotAngle = 30.0f; // full cone angle, degrees
    bool shadows = false;    // the main directional light casts a shadow when set
    float shadowStrength = 0.8f;

    static const std::vector<Light*>& allLights();

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ReadKind(const Json& j, LoadContext&);
};

} // namespace tv
