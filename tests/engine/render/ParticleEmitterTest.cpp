/*
 * Checks ParticleEmitter by running engine frames of a sixtieth of a second and reading its
 * particles, with nothing drawn. Settings are made first, because play() emits the burst at once,
 * before a frame has run. The tests keep three states apart: emission ends with the duration,
 * isPlaying() stays true until the burst's particles are gone too, and isAlive() stays true after
 * stop() while particles remain.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleEmitter.h"

using namespace engine;

namespace {

class ParticleEmitterTest : public testing::Test {
protected:
    ParticleEmitter* emitter(Vec3 at = Vec3(0)) {
        GameObject* go = engine.scene().createGameObject("Effect");
        go->transform().setPosition(at);
        auto* e = go->addComponent<ParticleEmitter>();
        // Equal ends of the range take chance out of the lifetime, so particle counts can be
        // predicted. Some tests set another range before playing.
        e->startLifetime = Vec2(1, 1);
        return e;
    }
    // Rounds to whole frames, 0.25 s being 15, so that a product just under a whole number does
    // not lose a frame.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.runFrame(1.0f / 60.0f);
    }

    Engine engine;
};

TEST_F(ParticleEmitterTest, BurstLivesItsLifetimeThenTheEmitterStops) {
    auto* e = emitter();
    e->burstCount = 25;
    e->duration = 0.5f;
    EXPECT_FALSE(e->isPlaying());
    e->play();
    EXPECT_EQ(e->particleCount(), 25);
    EXPECT_TRUE(e->isPlaying());
    // Reaches the end of the duration with the particles at half their lifetime of 1 s. The next
    // 0.6 s take them to 1.1 s, past it.
    seconds(0.5f);
    EXPECT_EQ(e->particleCount(), 25);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_FALSE(e->isEmitting());
    seconds(0.6f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticleEmitterTest, StreamEmitsAtItsRateForItsDuration) {
    auto* e = emitter();
    e->burstCount = 0;
    e->emissionRate = 30;
    e->duration = 2;
    // Longer than the test runs, so no particle dies and the count equals the number emitted: 30
    // after one second, and 30 * 2 = 60 once the duration is over.
    e->startLifetime = Vec2(10, 10);
    e->play();
    seconds(1);
    EXPECT_NEAR(e->particleCount(), 30, 1);
    seconds(2);
    EXPECT_NEAR(e->particleCount(), 60, 1);
    EXPECT_FALSE(e->isEmitting());
}

TEST_F(ParticleEmitterTest, LoopingRepeatsTheBurstUntilStopped) {
    auto* e = emitter();
    e->burstCount = 10;
    e->duration = 0.5f;
    e->looping = true;
    e->startLifetime = Vec2(0.3f, 0.3f);
    e->play();
    seconds(1.6f); // bursts at 0, 0.5, 1.0 and 1.5 s; only the last is alive
    EXPECT_EQ(e->particleCount(), 10);
    EXPECT_TRUE(e->isPlaying());
    // Stopping leaves the last burst to live out its time. Begun at 1.5 s, it is about 0.1 s old
    // here and would be 0.5 s old after the next wait, past its lifetime of 0.3 s.
    e->stop();
    EXPECT_FALSE(e->isPlaying());
    EXPECT_TRUE(e->isAlive());
    seconds(0.4f);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticleEmitterTest, ParticlesFreezeWhileTimeIsStopped) {
    auto* e = emitter();
    e->burstCount = 5;
    e->play();
    engine.time().timeScale = 0;
    // Three times the lifetime in frames, yet with a time scale of 0 the particles neither age nor
    // die.
    seconds(3);
    EXPECT_EQ(e->particleCount(), 5);
    EXPECT_FLOAT_EQ(e->particles()[0].age, 0);
}

TEST_F(ParticleEmitterTest, SameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    auto* a = emitter(Vec3(1, 2, 3));
    auto* b = emitter(Vec3(1, 2, 3));
    auto* c = emitter(Vec3(1, 2, 3));
    for (auto* e : {a, b, c}) e->shapeRadius = 0.5f;
    // Set before play(), since the burst already draws on the seed. Apart from it the three
    // emitters are set up alike.
    c->seed = 99;
    for (auto* e : {a, b, c}) e->play();
    seconds(0.25f);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    bool allSame = true, anyDifferent = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        allSame = allSame && a->particles()[static_cast<size_t>(i)].position ==
                                 b->particles()[static_cast<size_t>(i)].position;
        anyDifferent = anyDifferent || a->particles()[static_cast<size_t>(i)].position !=
                                           c->particles()[static_cast<size_t>(i)].position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST_F(ParticleEmitterTest, ParticlesLeaveFromTheEmitterInsideTheConeAndFall) {
    auto* e = emitter(Vec3(0, 5, 0));
    // Turns the emitter's forward axis, the middle of the cone, to point up. The second argument
    // may not be parallel to the first, hence kForward.
    e->transform().setRotation(math::lookRotation(math::kUp, math::kForward)); // spray upwards
    e->coneAngle = 20;
    e->startSpeed = Vec2(4, 4);
    e->gravity = 1;
    e->burstCount = 50;
    e->play();
    // Read before any frame runs, while the particles are still at the emitter with their starting
    // velocity.
    for (const Particle& p : e->particles()) {
        EXPECT_EQ(p.position, Vec3(0, 5, 0));
        EXPECT_LE(math::angle(p.velocity, math::kUp), 20.01f);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
    }
    // A particle sent straight up is the last to turn, and has 4 - 9.81 * 0.5 = -0.905 by then.
    // One tilted by 20 degrees starts with about 3.76 upwards and falls sooner.
    seconds(0.5f);
    // v = 4 up, g = 9.81: after 0.5 s every particle is coming down again.
    for (const Particle& p : e->particles()) EXPECT_LT(p.velocity.y, 0);
}

TEST_F(ParticleEmitterTest, ColourAndSizeFollowTheLife) {
    auto* e = emitter();
    e->startColor = Vec4(1, 0, 0, 1);
    e->endColor = Vec4(0, 0, 1, 0);
    e->startSize = Vec2(2, 2);
    e->endSizeScale = 0.5f;
    e->burstCount = 1;
    e->play();
    // Half of the 1 s lifetime. Size runs from 2 to 2 * 0.5 = 1, so it is 1.5 here; the tolerance
    // of 0.02 is a little over one frame's change, 1/60.
    seconds(0.5f);
    const Particle& p = e->particles()[0];
    EXPECT_TRUE(math::approximately(Vec3(e->colorAt(p)), Vec3(0.5f, 0, 0.5f), 0.02f));
    EXPECT_NEAR(e->colorAt(p).w, 0.5f, 0.02f);
    EXPECT_NEAR(e->sizeAt(p), 1.5f, 0.02f);
}

TEST_F(ParticleEmitterTest, NeverMoreThanMaxParticles) {
    auto* e = emitter();
    e->maxParticles = 40;
    e->burstCount = 100;
    e->emissionRate = 1000;
    e->play();
    EXPECT_EQ(e->particleCount(), 40);
    // At 1000 a second about 200 more would have come, and none of the first 40 has died to make
    // room.
    seconds(0.2f);
    EXPECT_EQ(e->particleCount(), 40);
}

TEST_F(ParticleEmitterTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = engine.scene().createGameObject("Effect");
    // Inactive first, so that playOnAwake can be set before the component is enabled. Activation
    // then plays the burst without waiting for a frame.
    go->setActive(false);
    auto* e = go->addComponent<ParticleEmitter>();
    e->playOnAwake = true;
    EXPECT_FALSE(e->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), e->burstCount);
}

} // namespace
