/*
 * Simulates particles on the CPU and keeps a list of the enabled systems. Update passes the frame
 * time to Simulate, which ages and moves the live particles first and then emits new ones through
 * Emit and Spawn. Two flags give the state: playing and emitting while a cycle runs, playing alone
 * while the last particles die out, neither when stopped. Movement does not depend on the flags,
 * so particles left by Stop(false) still finish their lives.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/RenderInternal.h"

namespace tv {
namespace {
std::vector<ParticleSystem*>& List() {
    static std::vector<ParticleSystem*> l;
    return l;
}
constexpr int kParticleLimit = 20000;
} // namespace

ParticleSystem::~ParticleSystem() { detail::ListRemove(List(), this); }
const std::vector<ParticleSystem*>& ParticleSystem::allSystems() { return List(); }

void ParticleSystem::OnEnable() {
    detail::ListAdd(List(), this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    detail::ListRemove(List(), this);
    Stop(true);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

// A single number sets both ends, so 2 gives the range [2, 2]. A pair with min above max is
// refused, and out keeps its old value on failure.
bool ParticleSystem::ReadRange(Vec2& out, const Json& j) {
    if (j.is_number()) {
        out = Vec2(j.get<float>());
        return true;
    }
    Vec2 v;
    if (!ReadFloats<2>(&v.x, j) || v.x > v.y) return false;
    out = v;
    return true;
}

bool ParticleSystem::ReadShape(const Json& j, LoadContext&) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "point") shape = Shape::Point;
    else if (s == "cone") shape = Shape::Cone;
    else if (s == "sphere") shape = Shape::Sphere;
    else return false;
    return true;
}

// A xorshift generator with a multiplied output. The top 24 bits divided by 2^24 fit a float
// exactly, so the result is in [0, 1). The state must never be zero, or it would stay zero; the
// shifts keep a non-zero seed non-zero.
float ParticleSystem::Rand01() {
    mRng ^= mRng >> 12;
    mRng ^= mRng << 25;
    mRng ^= mRng >> 27;
    return static_cast<float>((mRng * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    // Does nothing in the middle of a cycle, but a system that is only draining starts a new cycle
    // with its burst; live particles are kept.
    if (mPlaying && mEmitting) return;
    mPlaying = true;
    mEmitting = true;
    mCycleTime = 0.0f;
    mEmitCarry = 0.0f;
    Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    mPlaying = false;
    mEmitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { mParticles.clear(); }

// Works whether or not the system is playing. Particles over the cap are dropped, not queued, and
// a negative count adds none.
void ParticleSystem::Emit(int count) {
    const int cap = std::clamp(maxParticles, 0, kParticleLimit);
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Vec3 origin(0.0f);
    Quat rot(1, 0, 0, 0);
    if (gameObject()) {
        origin = transform().position();
        rot = transform().rotation();
    }
    Vec3 localPos(0.0f), dir(0, 1, 0);
    auto randomUnit = [this] {
        // An even height z and an even angle give directions spread evenly over the sphere.
        const float z = Rand01() * 2.0f - 1.0f, a = Rand01() * 2.0f * math::kPi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3(r * std::cos(a), z, r * std::sin(a));
    };
    switch (shape) {
    case Shape::Point: dir = randomUnit(); break;
    case Shape::Sphere:
        dir = randomUnit();
        // The cube root spreads points evenly through the volume: a random 0.125 lands at half the
        // radius.
        localPos = dir * (radius * std::cbrt(Rand01()));
        break;
    case Shape::Cone: {
        const float a = Rand01() * 2.0f * math::kPi;
        // The square root does the same for a disc: 0.25 lands at half the radius.
        const float rr = radius * std::sqrt(Rand01());
        localPos = Vec3(rr * std::cos(a), 0.0f, rr * std::sin(a));
        // A direction within the half-angle, uniform over the cap.
        const float cosMax = std::cos(math::Clamp(angle, 0.0f, 180.0f) * math::kDeg2Rad);
        // With a half-angle of 60 degrees cosMax is 0.5, so a random 0.5 gives cz = 0.75.
        const float cz = 1.0f - Rand01() * (1.0f - cosMax);
        const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        const float b = Rand01() * 2.0f * math::kPi;
        dir = Vec3(sz * std::cos(b), cz, sz * std::sin(b));
        break;
    }
    }
    auto range = [this](const Vec2& r) { return r.x + (r.y - r.x) * Rand01(); };
    Particle p;
    p.position = origin + rot * localPos;
    p.velocity = rot * dir * range(speed);
    p.age = 0.0f;
    // ColorAt and SizeAt divide by life, so it must stay above zero.
    p.life = std::max(range(lifetime), 1e-3f);
    p.size = std::max(range(size), 0.0f);
    mParticles.push_back(p);
}

Color ParticleSystem::ColorAt(const Particle& p) const { return Color::Lerp(startColor, endColor, math::Clamp01(p.age / p.life)); }

float ParticleSystem::SizeAt(const Particle& p) const {
    return p.size * math::Lerp(1.0f, endSize, p.age / p.life);
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    dt = std::min(dt, 1.0f);
    const float g = gravity * 9.81f;
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at zero stops a large drag from
    // reversing it.
    const float damp = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one is still advanced
            // in this step. Order in the vector is not kept.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.velocity.y -= g * dt;
        p.velocity *= damp;
        p.position += p.velocity * dt;
        ++i;
    }
    if (mPlaying && mEmitting) {
        // The fraction is carried over: rate 10 at dt 0.016 adds 0.16 a step, so the seventh step
        // reaches 1.12, emits one and keeps 0.12.
        mEmitCarry += std::max(rate, 0.0f) * dt;
        const int n = static_cast<int>(mEmitCarry);
        mEmitCarry -= static_cast<float>(n);
        Emit(n);
        mCycleTime += dt;
        const float cycle = std::max(duration, 0.01f);
        if (mCycleTime >= cycle) {
            if (loop) {
                // A step longer than several cycles still gives one burst, and the remainder keeps
                // the cycle in phase.
                mCycleTime = std::fmod(mCycleTime, cycle);
                Emit(burst);
            } else {
                mEmitting = false;
            }
        }
    }
    if (mPlaying && !mEmitting && mParticles.empty()) mPlaying = false;
}

} // namespace tv
