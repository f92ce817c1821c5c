/*
 * Checks the camera's projection both ways, and which camera counts as the main one, without
 * opening a window. Screen points are in pixels from the bottom left, and their z is the distance
 * in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        // Set by hand, as no backend does it here. The centre is therefore (270, 480).
        engine.app().screenWidth = 540;
        engine.app().screenHeight = 960;
        camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenShowsPlusXRightAndPlusYUp) {
    camera->transform().setPosition(Vec3(0, 0, -10));
    Vec3 centre = camera->worldToScreenPoint(Vec3(0));
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(camera->worldToScreenPoint(Vec3(1, 0, 0)).x, 270);
    EXPECT_GT(camera->worldToScreenPoint(Vec3(0, 1, 0)).y, 480);
    // Turned to look along +X, the world's -Z is on the right.
    camera->transform().setRotation(math::euler(0, 90, 0));
    camera->transform().setPosition(Vec3(-10, 0, 0));
    EXPECT_GT(camera->worldToScreenPoint(Vec3(0, 0, -1)).x, 270);
}

TEST_F(CameraTest, FieldOfViewSpansTheScreenHeight) {
    camera->setFieldOfView(90);
    // At distance 10 a 90-degree view is 20 high: y = 10 is the top edge.
    EXPECT_NEAR(camera->worldToScreenPoint(Vec3(0, 10, 10)).y, 960, 1e-2f);
    // At distance 10 the view now reaches only 10 * tan(30°), about 5.8, above the middle, so y =
    // 10 lies past the top edge.
    camera->setFieldOfView(60);
    EXPECT_GT(camera->worldToScreenPoint(Vec3(0, 10, 10)).y, 960);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    camera->transform().setPosition(Vec3(3, 4, -5));
    camera->transform().lookAt(Vec3(0, 1, 2));
    Vec3 world(1.5f, 0.2f, 3);
    // Its z keeps the depth, without which the way back could give only a ray.
    Vec3 screen = camera->worldToScreenPoint(world);
    EXPECT_TRUE(math::approximately(camera->screenToWorldPoint(screen), world, 1e-3f));
    Ray ray = camera->screenPointToRay(Vec2(screen));
    EXPECT_TRUE(
        math::approximately(ray.direction, math::normalized(world - camera->transform().position()), 1e-4f));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    Camera* second = engine.scene().createGameObject("Camera3D")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    second->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    // A disabled camera is passed over in spite of its tag, and so is one on an inactive object.
    second->setEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
