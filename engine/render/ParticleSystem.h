#pragma once
#include "engine/core/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace tv {

// CPU particles drawn as camera-facing quads. Particles start at the object (spread by the
// shape) and fly along its up axis (+Y) within the cone angle; they live in world space.
class ParticleSystem : public Component {
    TV_COMPONENT(ParticleSystem)
public:
    enum class Shape { Point, Cone, Sphere };

    template <class B>
    static void Reflect(B& b) {
        b.Field("duration", &ParticleSystem::duration);
        b.Field("loop", &ParticleSystem::loop);
        b.Field("playOnAwake", &ParticleSystem::playOnAwake);
        b.Custom("lifetime", &ParticleSystem::ReadLifetime);
        b.Custom("speed", &ParticleSystem::ReadSpeed);
        b.Custom("size", &ParticleSystem::ReadSize);
        b.Field("endSize", &ParticleSystem::endSize);
        b.Field("startColor", &ParticleSystem::startColor);
        b.Field("endColor", &ParticleSystem::endColor);
        b.Field("rate", &ParticleSystem::rate);
        b.Field("burst", &ParticleSystem::burst);
        b.Field("maxParticles", &ParticleSystem::maxParticles);
        b.Field("gravity", &ParticleSystem::gravity);
        b.Field("drag", &ParticleSystem::drag);
        b.Custom("shape", &ParticleSystem::ReadShape);
        b.Field("angle", &ParticleSystem::angle);
        b.Field("radius", &ParticleSystem::radius);
        b.Field("additive", &ParticleSystem::additive);
        b.Field("texture", &ParticleSystem::texture);
    }

    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    Vec2 lifetime{1.0f, 1.0f}; // random in [x, y]; JSON: a number or [min, max]
    Vec2 speed{1.0f, 1.0f};
    Vec2 size{0.2f, 0.2f};
    float endSize = 1.0f;   // size factor at the end of life
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float rate = 10.0f;     // particles per second
    int burst = 0;          // particles at the start of each cycle
    int maxParticles = 500;
    float gravity = 0.0f;   // times 9.81 m/s^2 downwards
    float drag = 0.0f;      // velocity damping per second
    Shape shape = Shape::Cone;
    float angle = 25.0f;    // cone half-angle, degrees
    float radius = 0.0f;    // emission radius (cone base, sphere)
    bool additive = false;  // glow (added light) instead of alpha blending
    std::shared_ptr<Texture> texture; // nullptr: a soft round dot

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
        float size;
    };

    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return mPlaying; }
    bool isEmitting() const { return mPlaying && mEmitting; }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<Particle>& particles() const { return mParticles; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    // Advances by dt seconds (the frame loop calls it with the frame time).
    void Simulate(float dt);

    static const std::vector<ParticleSystem*>& allSystems();

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool ReadRange(Vec2& out, const Json& j);
    bool ReadLifetime(const Json& j, LoadContext&) { return ReadRange(lifetime, j); }
    bool ReadSpeed(const Json& j, LoadContext&) { return ReadRange(speed, j); }
    bool ReadSize(const Json& j, LoadContext&) { return ReadRange(size, j); }
    bool ReadShape(const Json& j, LoadContext&);
    void Spawn();
    float Rand01();

    std::vector<Particle> mParticles;
    bool mPlaying = false;
    bool mEmitting = false;
    float mCycleTime = 0.0f;
    float mEmitCarry = 0.0f;
    uint64_t mRng = 0x9E3779B97F4A7C15ull;
};

} // namespace tv
