// A follow camera's line to what it films, swept against the scenery.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsScene.h"
#include "engine/physics/CameraClearance.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kProbe = 0.25f;
// The line to the camera runs straight along -Z, so a correct result changes only z.
const Vec3 kSubject(0, 1, 0);
const Vec3 kWanted(0, 1, -4); // four metres behind

struct ClearanceCase {
    // Also becomes the last part of the test's name, so it has to be unique and valid there.
    const char* name;
    // Puts something 2 m behind the subject (its near face at z = -1.5).
    std::function<void(Engine&)> between;
    float cameraZ; // where the camera ends up
};

// A std::function has no useful printed form, so failures show the name alone.
void PrintTo(const ClearanceCase& c, std::ostream* os) { *os << c.name; }

class CameraClearanceTest : public testing::TestWithParam<ClearanceCase> {
protected:
    // GoogleTest builds a new fixture for each case, so no scenery carries over.
    Engine engine;
};

// The object is returned so that a case can turn the same wall into a body or a trigger. Its 4 m
// width and height keep the edges away from the probe.
GameObject* wallBehind(Engine& engine) { return makeBox(engine, "Wall", Vec3(0, 1, -2), Vec3(4, 4, 1)); }

TEST_P(CameraClearanceTest, TheCameraStandsOnTheSubjectsSideOfSceneryOnly) {
    GetParam().between(engine);
    runSteps(engine, 1);
    const Vec3 at = clearCameraPosition(engine.subsystem<PhysicsWorld>(), kSubject, kWanted, kProbe);
    EXPECT_NEAR(at.z, GetParam().cameraZ, 1e-3f);
    EXPECT_NEAR(at.x, 0, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Between, CameraClearanceTest,
    testing::Values(
        ClearanceCase{"Nothing", [](Engine&) {}, -4},
        // The probe's centre stops its radius short of the wall's face.
        ClearanceCase{"AWall", [](Engine& e) { wallBehind(e); }, -1.5f + kProbe},
        ClearanceCase{"AWallTurnedAtFortyFiveDegrees",
                      [](Engine& e) {
                          makeBox(e, "Wall", Vec3(0, 1, -2), Vec3(4, 4, 1), math::euler(0, 45, 0));
                      },
                      // The line meets the slanted face 2 - 0.5·√2 m away, and
                      // the sphere touches it √2 radii before that.
                      -(2 - 0.5f * std::sqrt(2.0f)) + kProbe * std::sqrt(2.0f)},
        ClearanceCase{"AFallingCrate",
                      [](Engine& e) {
                          // One step of gravity hardly moves it, so it still stands across the
                          // line and is passed over because it has a body.
                          wallBehind(e)->addComponent<Rigidbody>();
                      },
                      -4},
        ClearanceCase{"AMovingPlatform",
                      [](Engine& e) {
                          wallBehind(e)->addComponent<Rigidbody>()->setIsKinematic(true);
                      },
                      -4},
        ClearanceCase{"ATrigger",
                      [](Engine& e) { wallBehind(e)->getComponent<BoxCollider>()->setIsTrigger(true); }, -4},
        // A wall the subject almost touches gives no line to judge.
        ClearanceCase{"AWallWithinTheProbesReach",
                      [](Engine& e) { makeBox(e, "Wall", Vec3(0, 1, -0.6f), Vec3(4, 4, 1)); }, -4},
        ClearanceCase{"AWallPastTheCamera",
                      [](Engine& e) { makeBox(e, "Wall", Vec3(0, 1, -5), Vec3(4, 4, 1)); }, -4}),
    [](const testing::TestParamInfo<ClearanceCase>& info) { return std::string(info.param.name); });

TEST(SphereCastScenery, ReportsTheSurfaceItTouchedAndMissesOtherWays) {
    Engine engine;
    GameObject* wall = wallBehind(engine);
    runSteps(engine, 1);
    const PhysicsWorld& world = engine.subsystem<PhysicsWorld>();
    const auto hit = world.sphereCastScenery(kSubject, kProbe, Vec3(0, 0, -1), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), wall);
    // The distance is how far the sphere's centre travels, 1.25 m, while the point below lies on
    // the wall's face.
    EXPECT_NEAR(hit->distance, 1.5f - kProbe, 1e-3f);
    EXPECT_NEAR(hit->point.z, -1.5f, 1e-3f);
    EXPECT_TRUE(math::approximately(hit->normal, Vec3(0, 0, 1), 1e-3f));
    EXPECT_FALSE(world.sphereCastScenery(kSubject, kProbe, Vec3(0, 0, 1), 10));
    // The touch comes after 1.25 m, so a sweep of 1 m ends before it.
    EXPECT_FALSE(world.sphereCastScenery(kSubject, kProbe, Vec3(0, 0, -1), 1.0f));
    // A zero direction has to count as a miss.
    EXPECT_FALSE(world.sphereCastScenery(kSubject, kProbe, Vec3(0), 10));
    // The centre is 0.1 m from the face, less than the radius, so the sweep starts in contact and
    // must report a hit at exactly 0.
    const auto touching = world.sphereCastScenery(Vec3(0, 1, -1.4f), kProbe, Vec3(0, 0, -1), 10);
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->distance, 0);
}

} // namespace
