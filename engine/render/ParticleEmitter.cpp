/*
 * Spawns, moves and retires particles. play() reseeds the generator and emits the burst;
 * simulate(), run from update(), then ages and moves the particles, drops the expired ones and
 * emits more as the cycle advances. Random choices come from rng_ in a fixed order, so adding or
 * reordering draws in emit() changes what a given seed produces.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps the top 24 bits, which a float holds exactly, and scales them to 0 up to but not including
// 1.
float ParticleEmitter::random01() {
    // From the raw 32-bit draws: the standard distributions differ between
    // library versions, which would break reproducibility.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

float ParticleEmitter::range(Vec2 minMax) { return minMax.x + (minMax.y - minMax.x) * random01(); }

void ParticleEmitter::play() {
    // Replays differ from each other yet repeat from run to run: with seed 1, the first play seeds
    // 1 and the second 7920.
    rng_.seed(seed + 7919u * plays_++);
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleEmitter::emit(int count) {
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Particle p;
        // A direction in the cone around +Z, uniform over its solid angle.
        float cosTheta = 1 - (1 - cosMax) * random01();
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = 6.2831853f * random01();
        Vec3 dir = rotation * Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Vec3 offset(0);
        if (shapeRadius > 0) {
            Vec3 r(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
            // A draw from the corners of the cube, outside the unit sphere, is pulled back to its
            // surface, so shapeRadius bounds the offset.
            offset = r * shapeRadius * (math::magnitude(r) > 1 ? 1 / math::magnitude(r) : 1.0f);
        }
        p.position = origin + offset;
        p.velocity = dir * range(startSpeed);
        p.size = range(startSize);
        p.lifetime = std::max(range(startLifetime), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 fall(0, -9.81f * gravity, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones come, which frees room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float step = dt;
        // A long step is split where cycles end so that no burst is skipped: looping with duration
        // 1, a dt of 2.5 from time 0 runs as 1, 1 and 0.5, with two bursts.
        while (step > 0 && emitting_) {
            float left = std::max(duration, 1e-3f) - cycleTime_;
            float used = std::min(step, left);
            cycleTime_ += used;
            step -= used;
            // The fraction carries over: a rate of 10 with 0.25 seconds used owes 2.5, emits 2 and
            // keeps 0.5.
            emitDebt_ += emissionRate * used;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            emit(n);
            if (cycleTime_ >= std::max(duration, 1e-3f)) {
                if (looping) {
                    cycleTime_ = 0;
                    emit(burstCount);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vec4 ParticleEmitter::colorAt(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.life(), 0.0f, 1.0f));
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    return p.size * math::lerp(1.0f, endSizeScale, p.life());
}

void ParticleEmitter::onEnable() {
    if (playOnAwake) play();
}

void ParticleEmitter::update() { simulate(time().deltaTime); }

} // namespace engine
