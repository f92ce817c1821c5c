#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedTransform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Keeps its object at a fixed offset from a target, every physics step, as
// a follow camera does.
class StepFollower : public Component {
public:
    Transform* target = nullptr;
    Vec3 offset{0};
    void fixedUpdate() override { transform().setPosition(target->position() + offset); }
};

// Puts its ball back at a point when it falls into a trigger, from inside the
// physics step, as a respawn does.
class Respawner : public Component {
public:
    Vec3 point{0};
    void onTriggerEnter(Collider&) override {
        auto* body = getComponent<Rigidbody>();
        body->setIsKinematic(true);
        transform().setPosition(point);
        body->setIsKinematic(false);
    }
};

// A ball falling under real Bullet gravity at 60 frames a second against 50
// physics steps: its visual skin is a child, and a camera follows it in the
// step. Both ball and camera are interpolated.
class InterpolationTest : public testing::Test {
protected:
    InterpolationTest() {
        ball = engine.scene().createGameObject("Ball_Rg");
        ball->transform().setPosition({0, 20, 0});
        ball->addComponent<SphereCollider>();
        body = ball->addComponent<Rigidbody>();
        ball->addComponent<InterpolatedTransform>();
        GameObject* skin = engine.scene().createGameObject("Skin", &ball->transform());
        skin->transform().setLocalPosition(kSkinOffset);
        skin->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::named("sphere"));
        skin->addComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>("Standard"));

        camera = engine.scene().createGameObject("Camera3D");
        camera->addComponent<Camera>();
        auto* follow = camera->addComponent<StepFollower>();
        follow->target = &ball->transform();
        follow->offset = kCameraOffset;
        camera->transform().setPosition(ball->transform().position() + kCameraOffset);
        camera->addComponent<InterpolatedTransform>();
        engine.subsystem<Renderer>();
    }

    // One frame; true when a physics step ran in it.
    bool frame() {
        const double stepsBefore = engine.time().fixedTime;
        engine.input().beginFrame();
        engine.runFrame(1.0f / 60.0f);
        return engine.time().fixedTime != stepsBefore;
    }
    const CameraView& view() const { return Renderer::get().lastFrame().cameras.at(0); }
    Vec3 drawnSkin() const { return Vec3(view().opaque.at(0).model[3]); }

    static constexpr Vec3 kSkinOffset{0, 0.5f, 0};
    static constexpr Vec3 kCameraOffset{0, 1.5f, -3.5f};
    Engine engine;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(InterpolationTest, BallAndCameraAreDrawnBetweenTheirLastTwoStepsWhileGameCodeReadsTheStep) {
    Vec3 before(0.0f), last = ball->transform().position();
    Vec3 cameraBefore(0.0f), cameraLast = camera->transform().position();
    int steps = 0, framesBetween = 0;
    for (int i = 0; i < 30; ++i) {
        if (frame()) {
            before = std::exchange(last, ball->transform().position());
            cameraBefore = std::exchange(cameraLast, camera->transform().position());
            ++steps;
        }
        if (steps < 2) continue;
        const float f = engine.time().fixedStepFraction;
        SCOPED_TRACE(testing::Message() << "frame " << i << ", step fraction " << f);
        // What game code reads is the physics step's own pose.
        EXPECT_EQ(ball->transform().position(), body->position());
        EXPECT_EQ(ball->transform().position(), last);
        const Vec3 drawnBall = math::lerp(before, last, f);
        EXPECT_NEAR(math::distance(drawnSkin(), drawnBall + kSkinOffset), 0, 1e-4f);
        // The camera follows before the world steps, so a step behind the ball.
        EXPECT_NEAR(math::distance(view().position, math::lerp(cameraBefore, cameraLast, f)), 0, 1e-4f);
        if (f > 0.1f && f < 0.9f) {
            ++framesBetween;
            EXPECT_GT(drawnSkin().y, last.y + kSkinOffset.y); // a falling ball is drawn above its step
        }
    }
    EXPECT_GT(framesBetween, 5);
}

TEST_F(InterpolationTest, ARespawnInsideTheStepIsDrawnAtOnceWithoutSmearing) {
    GameObject* dead = engine.scene().createGameObject("DeadZone");
    dead->transform().setPosition({0, 10, 0});
    auto* zone = dead->addComponent<BoxCollider>();
    zone->setSize({50, 1, 50});
    zone->setIsTrigger(true);
    const Vec3 respawn(0, 30, 40);
    ball->addComponent<Respawner>()->point = respawn;

    int framesAfter = -1;
    for (int i = 0; i < 180 && framesAfter < 3; ++i) {
        frame();
        if (framesAfter < 0 && ball->transform().position().z > 20) framesAfter = 0;
        if (framesAfter < 0) continue;
        SCOPED_TRACE(testing::Message() << framesAfter << " frames after the respawn");
        // Never drawn anywhere on the way from the fall to the respawn point.
        EXPECT_LT(math::distance(drawnSkin(), ball->transform().position() + kSkinOffset), 0.2f);
        EXPECT_LT(math::distance(drawnSkin(), respawn + kSkinOffset), 0.5f);
        ++framesAfter;
    }
    EXPECT_EQ(framesAfter, 3) << "the ball never reached the dead zone";
}

} // namespace
