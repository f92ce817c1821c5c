/*
 * Builds small triangle meshes in code, puts them on MeshCollider objects and checks how balls and
 * a crate land, roll and rest on them. The mesh builders put the surface at known coordinates, so
 * the expected heights follow from geometry: a ball on a flat floor at y = 0 rests with its centre
 * at its radius. The scene tests step an engine and then read transforms and velocities. One test
 * instead drives CollisionTree directly against the background worker pool, because the timing of
 * the build is what matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <tuple>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/CollisionTree.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {

// A square in the plane y = 0, reaching half units from the origin along X and Z. The index order
// makes the cross product of each triangle's edges point up, so both triangles face +Y.
std::shared_ptr<CollisionMesh> quad(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// The quad ends at x = 5, so the ball at x = 8 first drops past it. Scaling X by 2 moves the edge
// to x = 10, and the same spot then has ground under it.
TEST(MeshCollider, ABallRestsOnTheTrianglesAndFollowsTheirScale) {
    Engine engine;
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(quad(5));
    GameObject* inside = makeBall(engine, "Inside", Vec3(0, 1, 0), 0.5f);
    GameObject* outside = makeBall(engine, "Outside", Vec3(8, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_NEAR(inside->transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(outside->transform().position().y, -1.0f);

    ground->transform().setLocalScale(Vec3(2, 1, 2));
    // By now this ball is far below the floor and falling fast, so both its place and its speed
    // are reset before the second drop.
    outside->getComponent<Rigidbody>()->setPosition(Vec3(8, 1, 0));
    outside->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    runSeconds(engine, 1);
    EXPECT_NEAR(outside->transform().position().y, 0.5f, 0.01f);
}

TEST(MeshCollider, TrianglesWithIndicesOutsideTheVerticesAreLeftOut) {
    Engine engine;
    auto mesh = quad(5);
    // The quad has four vertices, so 99 points outside them, and the lone 7 cannot complete a
    // triangle. Ten indices therefore still count as two triangles.
    mesh->indices.insert(mesh->indices.end(), {0, 1, 99, 7}); // a bad triangle and a stray index
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(mesh);
    EXPECT_EQ(shape->triangleCount(), 2u);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

// The background workers are all kept busy, so both builds are still queued
// when the first tree is let go of: it must neither wait for its build nor
// leave it reading what it freed.
TEST(MeshCollider, ATreeLetGoOfBeforeItsBuildRunsNeitherWaitsNorBreaksTheBuild) {
    WorkerPool& workers = WorkerPool::background();
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::vector<std::future<void>> busy;
    // One blocked job per thread leaves no worker free, so builds queued after this cannot start
    // until the gate opens.
    for (unsigned i = 0; i < workers.threadCount(); ++i)
        busy.push_back(workers.submit([gate] { gate.wait(); }));

    auto dropped = std::make_unique<CollisionTree>(quad(5));
    CollisionTree kept(quad(3));
    // The gate opens only on the next line, so a destructor that waited for its build would hang
    // the test here.
    dropped.reset();
    open.set_value();

    // Asked for right after the gate opens, when the build may not have run yet; the shape must
    // still come back built, not null.
    ASSERT_NE(kept.shape(), nullptr);
    EXPECT_EQ(kept.triangleCount(), 2u);
    for (auto& job : busy) job.get();
}

TEST(MeshCollider, AnEmptyMeshCollidesWithNothing) {
    Engine engine;
    GameObject* ground = engine.scene().createGameObject("Ground");
    auto* shape = ground->addComponent<MeshCollider>();
    shape->setMesh(std::make_shared<CollisionMesh>());
    EXPECT_EQ(shape->triangleCount(), 0u);
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, 1, 0), 0.5f);
    runSeconds(engine, 1);
    EXPECT_LT(ball->transform().position().y, -1.0f);
    shape->setMesh(quad(5)); // and takes triangles later
    ball->getComponent<Rigidbody>()->setPosition(Vec3(0, 1, 0));
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    runSeconds(engine, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

// A flat floor of 2 x 2 unit quads, facing up or (reversed) down.
std::shared_ptr<CollisionMesh> grid(int cells, bool reversed) {
    auto mesh = std::make_shared<CollisionMesh>();
    // There is one more vertex than cells along each side, and subtracting cells centres the
    // floor: 30 cells span -30 to 30.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back(Vec3(2.0f * x - cells, 0, 2.0f * z - cells));
    // Vertices are stored row by row along X with cells + 1 to a row, so for 30 cells at(0, 1) is
    // 31.
    auto at = [cells](int x, int z) { return std::uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            for (auto [a, b, c] : {std::tuple{at(x, z), at(x, z + 1), at(x + 1, z)},
                                   std::tuple{at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)}})
                mesh->indices.insert(mesh->indices.end(), {a, reversed ? c : b, reversed ? b : c});
    return mesh;
}

// A tube along Z, open at both ends, with its axis at the origin.
std::shared_ptr<CollisionMesh> tube(float radius, float length, int sides) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int end = 0; end < 2; ++end)
        for (int s = 0; s < sides; ++s) {
            float a = 2 * 3.14159265f * float(s) / float(sides);
            mesh->vertices.push_back(
                Vec3(radius * std::cos(a), radius * std::sin(a), end ? length / 2 : -length / 2));
        }
    // The ring at -length / 2 holds indices 0 to n - 1 and the far ring n to 2n - 1, so s + n lies
    // straight across from s.
    auto n = std::uint32_t(sides);
    for (std::uint32_t s = 0; s < n; ++s) {
        // Wraps the last side back to vertex 0, which closes the tube. With this winding the
        // triangles face outward, so a ball inside touches their backs.
        std::uint32_t t = (s + 1) % n;
        mesh->indices.insert(mesh->indices.end(), {s, t, s + n, t, t + n, s + n});
    }
    return mesh;
}

// One case of the rolling test: which way the floor's triangles face, and whether the ball exists
// before the floor does.
struct Track {
    bool reversed;
    bool ballFirst;
};

void PrintTo(const Track& c, std::ostream* os) {
    *os << (c.reversed ? "reversed" : "forward") << (c.ballFirst ? ", ball first" : ", track first");
}

class RollingOverTriangles : public testing::TestWithParam<Track> {};

// The ball starts touching the floor and already rolling, so any rise, dip or upward speed comes
// from crossing triangle edges. In 3 s it covers at most 45 m along Z and 9 m along X, which keeps
// it on the 60 m floor.
TEST_P(RollingOverTriangles, ABallCrossesTriangleEdgesWithoutHopping) {
    Engine engine;
    auto makeTrack = [&] {
        engine.scene().createGameObject("Track")->addComponent<MeshCollider>()->setMesh(
            grid(30, GetParam().reversed));
    };
    if (!GetParam().ballFirst) makeTrack();
    GameObject* ball = makeBall(engine, "Ball", Vec3(0.3f, 0.25f, -25), 0.25f);
    if (GetParam().ballFirst) makeTrack();
    auto* body = ball->getComponent<Rigidbody>();
    // The spin set below is about 61 rad/s, so the limit has to be above that for the ball to
    // start without slipping.
    body->setMaxAngularVelocity(100);
    body->setVelocity(Vec3(3, 0, 15)); // across the diagonals and the quad edges
    // Rolling without slip: spin about X is vz / r = 60 and about Z is -vx / r = -12, which leaves
    // the contact point at rest.
    body->setAngularVelocity(Vec3(15 / 0.25f, 0, -3 / 0.25f));
    float highest = 0, lowest = 1, fastestUp = 0;
    for (int i = 0; i < 150; ++i) {
        engine.runFrame(kStep);
        highest = std::max(highest, ball->transform().position().y);
        lowest = std::min(lowest, ball->transform().position().y);
        fastestUp = std::max(fastestUp, body->velocity().y);
    }
    EXPECT_GT(ball->transform().position().z, 10.0f);
    EXPECT_LT(highest, 0.26f);
    EXPECT_GT(lowest, 0.24f);
    EXPECT_LT(fastestUp, 0.1f);
}

// The reversed floor must hold the ball on the back of its triangles just as the forward one does
// on their front.
INSTANTIATE_TEST_SUITE_P(Faces, RollingOverTriangles,
                         testing::Values(Track{false, false}, Track{true, false}, Track{false, true}));

TEST(MeshCollider, ABallRollsAlongTheInsideOfAPipe) {
    Engine engine;
    GameObject* pipe = engine.scene().createGameObject("Pipe");
    // With 16 sides, vertex 12 sits at 270 degrees, so an edge between two facets runs along the
    // very bottom.
    pipe->addComponent<MeshCollider>()->setMesh(tube(2, 60, 16));
    GameObject* ball = makeBall(engine, "Ball", Vec3(0, -1.7f, -28), 0.25f);
    auto* body = ball->getComponent<Rigidbody>();
    body->setMaxAngularVelocity(100);
    body->setVelocity(Vec3(0, 0, 12));
    float fastestUp = 0;
    for (int i = 0; i < 150; ++i) {
        engine.runFrame(kStep);
        fastestUp = std::max(fastestUp, body->velocity().y);
    }
    // Sliding into a roll leaves 5/7 of the speed: over 20 m in 3 s.
    EXPECT_GT(ball->transform().position().z, -8.0f);
    // It stays in the crease at the bottom, touching the two facets beside it, each 11.25 degrees
    // off level and 2 cos(11.25 deg) from the axis.
    const float tilt = std::cos(3.14159265f / 16);
    // At depth d below the axis the centre is d * tilt along a facet's normal, and that must equal
    // 2 * tilt - 0.25. With tilt about 0.981, d is about 1.745.
    EXPECT_NEAR(ball->transform().position().y, -(2 * tilt - 0.25f) / tilt, 0.01f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.01f);
    EXPECT_LT(fastestUp, 0.3f);
}

TEST(MeshCollider, AConvexMeshOnADynamicBodyFallsAndRests) {
    Engine engine;
    makeBox(engine, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto cube = std::make_shared<CollisionMesh>();
    // The bits of i choose the sign on X, Y and Z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                     2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    GameObject* crate = engine.scene().createGameObject("Crate");
    crate->transform().setPosition(Vec3(0, 3, 0));
    auto* shape = crate->addComponent<MeshCollider>();
    shape->setConvex(true);
    shape->setMesh(cube);
    crate->addComponent<Rigidbody>();
    runSeconds(engine, 2);
    // The floor's top is at y = 0, so a unit cube lying flat has its centre at 0.5. The 2.5 m drop
    // takes about 0.7 s of the 2 s.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

} // namespace
