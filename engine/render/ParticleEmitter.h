#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct Particle {
    Vec3 position{0}; // world space
    Vec3 velocity{0};
    float size = 1;                                                  // at birth
    float age = 0;                                                   // seconds
    float lifetime = 1;                                              // seconds
    float life() const { return lifetime > 0 ? age / lifetime : 1; } // 0..1
};

// Camera-facing particles emitted from its object's position: a burst when
// played, a stream at `emissionRate`, or both. Particles live in world space
// and fade from startColor to endColor and grow by endSizeScale over their
// life. Simulated on scaled time in every backend, so game code can ask
// whether an effect still plays; the random choices follow `seed`, so a run
// is reproducible.
class ParticleEmitter : public Component {
public:
    float duration = 1;   // seconds of emission per cycle
    bool looping = false; // repeat the cycle (and its burst) until stopped
    bool playOnAwake = false;
    int burstCount = 10;            // emitted at the start of each cycle
    float emissionRate = 0;         // particles per second while emitting
    Vec2 startLifetime{0.6f, 1.0f}; // min, max seconds
    Vec2 startSpeed{2, 4};          // min, max units per second
    Vec2 startSize{0.15f, 0.3f};    // min, max units
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 0};
    float endSizeScale = 1;
    float gravity = 0;     // multiples of 9.81 units/s² downwards
    float shapeRadius = 0; // birth places spread in this sphere
    float coneAngle = 180; // half angle around +Z; 180 sprays all ways
    int maxParticles = 500;
    std::uint32_t seed = 1;
    // Optional: its texture and "Particles/Additive" or "Particles/Alpha
    // Blended"; null draws soft round dots, alpha blended.
    std::shared_ptr<Material> material;

    // Restarts the cycle: emits the burst now.
    void play();
    // Ends emission; the living particles finish their lives unless cleared.
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    // Advances the particles by dt seconds (the engine does it each frame).
    void simulate(float dt);

    // From play() until stopped, or until a cycle that does not loop has
    // ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    Vec4 colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;

    void onEnable() override;
    void update() override;

private:
    float random01();
    float range(Vec2 minMax);

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    std::uint32_t plays_ = 0;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace engine
