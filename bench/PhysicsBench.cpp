// One physics step of a world shaped like a Sky level: a ball rolling at
// 10 m/s over a floor of 300 static boxes (289 tiles and 11 pillars) through
// 30 trigger gates, 20 triangle-mesh pipes, and 20 kinematic movers moved
// every step. Every 300 steps the ball is put back at the start of its run.
//
// SkyWorldStep/engine moves the movers' transforms and runs
// PhysicsWorld::fixedStep (sync, Bullet step, write-back, trigger sweep,
// contact and trigger events). SkyWorldStep/bullet does the same with a bare
// Bullet world of the same shapes and world settings. SkyWorldFrame/engine is
// the whole Engine::runFrame with the movers and the ball's reset as
// components, for the cost of a frame around the step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Quat;
using engine::Vec3;
using engine::bullet::toBt;

// Builds one fixed layout and steps it through the engine or through plain Bullet, so that the two
// costs can be set side by side. SkyLayout is the common source of sizes, places and motion;
// EngineWorld and BareWorld turn it into bodies. A step counter starting at 1 decides both where
// the movers stand and when the ball goes back, so equal counts mean equal input. Each benchmark
// builds its world, warms it up untimed, runs the timed loop and then reads the ball's state. The
// layout must outlive the world built from it, because movers and pipe vertices are reached by
// pointer.
constexpr float kStep = 0.02f;
constexpr float kBallSpeed = 10;
// At 10 m/s and 0.02 s a step covers 0.2 m, so 300 steps take the ball 60 m, from z = -30 to about
// z = 30. The tiles end at 34, so it stays on the floor.
constexpr long kRunSteps = 300;
constexpr float kBallRadius = 0.25f;
// Half a run: timing starts with the ball near the middle of the floor and the movers already
// under way.
constexpr int kWarmUpSteps = 150;

struct Placement {
    Vec3 position;
    Vec3 size;
};

struct SkyLayout {
    std::vector<Placement> boxes, triggers, movers;
    std::vector<Vec3> pipes;
    engine::CollisionMesh pipeMesh;

    SkyLayout() {
        // 17 by 17 tiles, 4 m wide at a 4 m pitch, so they meet edge to edge. Centre -0.25 and
        // height 0.5 put their top at y = 0, the level the ball rolls on.
        for (int x = -8; x <= 8; ++x)
            for (int z = -8; z <= 8; ++z)
                boxes.push_back({Vec3(4.0f * x, -0.25f, 4.0f * z), Vec3(4, 0.5f, 4)});
        for (int i = 0; i < 11; ++i) boxes.push_back({around(45, i, 11, 2), Vec3(1, 4, 1)});
        // Gates stand every 2 m from z = -29 to 29, so the ball meets a new one every 10 steps.
        // Gate depth plus ball diameter is 0.7 m, which at 0.2 m a step gives three or four steps
        // of overlap.
        for (int i = 0; i < 30; ++i)
            triggers.push_back({Vec3(0, 1, -29.0f + 2.0f * float(i)), Vec3(2, 2, 0.2f)});
        // Half a slot round, so none comes near the line of gates.
        for (int i = 0; i < 20; ++i) movers.push_back({around(30, 2 * i + 1, 40, 1), Vec3(2, 0.5f, 2)});
        // The lowest point of a pipe is at y = 2, and the two on the ball's line begin at |z| =
        // 35, beyond the run. They load the world without touching the ball.
        for (int i = 0; i < 20; ++i) pipes.push_back(around(40, i, 20, 4));

        // An open tube along Z: 16 sides, 8 rings, 10 long, radius 2.
        constexpr int sides = 16, rings = 8;
        // Inclusive bound: 8 bands need 9 rings of vertices, 144 in all. Vertex s of ring r lands
        // at index r * 16 + s, which the index code below relies on.
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s < sides; ++s) {
                float a = 2 * std::numbers::pi_v<float> * float(s) / sides;
                pipeMesh.vertices.push_back(
                    Vec3(2 * std::cos(a), 2 * std::sin(a), -5 + 10.0f * float(r) / rings));
            }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < sides; ++s) {
                // The modulo closes the tube: side 15 asks for side 16 and gets side 0 of the same
                // ring, so no seam vertices are needed.
                auto at = [&](int rr, int ss) { return std::uint32_t(rr * sides + (ss % sides)); };
                // Each quad becomes two triangles sharing the edge from (r, s + 1) to (r + 1, s);
                // 8 * 16 quads give 256 triangles.
                pipeMesh.indices.insert(pipeMesh.indices.end(), {at(r, s), at(r + 1, s), at(r, s + 1)});
                pipeMesh.indices.insert(pipeMesh.indices.end(),
                                        {at(r, s + 1), at(r + 1, s), at(r + 1, s + 1)});
            }
    }
    static Vec3 around(float radius, int i, int count, float height) {
        // Slot i of count, measured from +X towards +Z: slot 5 of 20 is 90 degrees, which gives
        // (0, height, radius).
        float a = 2 * std::numbers::pi_v<float> * float(i) / float(count);
        return Vec3(radius * std::cos(a), height, radius * std::sin(a));
    }
    // Where mover i is after `step` steps: sliding along its radius.
    Vec3 moverAt(int i, long step) const {
        const Vec3 base = movers[size_t(i)].position;
        // Dividing by 30, the radius of the movers' ring, makes a unit direction, so the slide is
        // 2 m either way; change both together. The place comes from the step number alone, so no
        // error builds up, and adding i shifts each mover's phase.
        return base + Vec3(base.x, 0, base.z) / 30.0f * (2 * std::sin(0.05f * float(step) + float(i)));
    }
    // One radius above the tiles' top, so the ball starts just touching the floor, 1 m short of
    // the first gate.
    static Vec3 ballStart() { return Vec3(0, kBallRadius, -30); }
    static Vec3 ballVelocity() { return Vec3(0, 0, kBallSpeed); }
    // Already rolling, so friction does not slow it at the start.
    static Vec3 ballSpin() { return Vec3(kBallSpeed / kBallRadius, 0, 0); }
    // Also true for step 0, so callers raise their counter before asking; the first reset then
    // comes at step 300.
    static bool runOver(long step) { return step % kRunSteps == 0; }
};

// ---- through the engine --------------------------------------------------

struct Mover : engine::Component {
    // Not owned: the layout has to live as long as the component.
    const SkyLayout* layout;
    int index;
    long step = 0;
    Mover(const SkyLayout* l, int i) : layout(l), index(i) {}
    // Counts before use, so the first call places the mover for step 1, as the hand-driven loops
    // do.
    void fixedUpdate() override { transform().setPosition(layout->moverAt(index, ++step)); }
};

// Puts the ball back from inside the frame, doing what SkyWorldStepEngine does by hand. The body
// is looked up once in start() and must be on the same object. Position, velocity and spin are all
// rewritten, so nothing of the last run carries over.
struct Runner : engine::Component {
    engine::Rigidbody* body = nullptr;
    long step = 0;
    void start() override { body = getComponent<engine::Rigidbody>(); }
    void fixedUpdate() override {
        if (!SkyLayout::runOver(++step)) return;
        body->setPosition(SkyLayout::ballStart());
        body->setVelocity(SkyLayout::ballVelocity());
        body->setAngularVelocity(SkyLayout::ballSpin());
    }
};

// Handles to what the constructor puts in the scene. The pointers are borrowed, so they hold only
// while the engine and its objects do.
struct EngineWorld {
    std::vector<engine::Transform*> movers;
    engine::GameObject* ball = nullptr;
    engine::Rigidbody* body = nullptr;

    EngineWorld(engine::Engine& engine, const SkyLayout& layout, bool moversAsComponents);
};

EngineWorld::EngineWorld(engine::Engine& engine, const SkyLayout& layout, bool moversAsComponents) {
    auto& scene = engine.scene();
    // One copy of the mesh, shared by all the pipe colliders.
    auto pipeMesh = std::make_shared<engine::CollisionMesh>(layout.pipeMesh);
    for (const Placement& p : layout.boxes) {
        auto* go = scene.createGameObject("Tile");
        go->transform().setPosition(p.position);
        go->addComponent<engine::BoxCollider>()->setSize(p.size);
    }
    for (const Vec3& p : layout.pipes) {
        auto* go = scene.createGameObject("Pipe");
        go->transform().setPosition(p);
        go->addComponent<engine::MeshCollider>()->setMesh(pipeMesh);
    }
    for (int i = 0; i < int(layout.movers.size()); ++i) {
        auto* go = scene.createGameObject("Mover");
        go->transform().setPosition(layout.movers[size_t(i)].position);
        go->addComponent<engine::BoxCollider>()->setSize(layout.movers[size_t(i)].size);
        go->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        // The component keeps this address, so the caller's layout must not be a temporary.
        if (moversAsComponents) go->addComponent<Mover>(&layout, i);
        movers.push_back(&go->transform());
    }
    for (const Placement& p : layout.triggers) {
        auto* go = scene.createGameObject("Gate");
        go->transform().setPosition(p.position);
        auto* box = go->addComponent<engine::BoxCollider>();
        box->setSize(p.size);
        box->setIsTrigger(true);
    }
    ball = scene.createGameObject("Ball_Rg");
    ball->setTag("Player");
    ball->transform().setPosition(SkyLayout::ballStart());
    ball->addComponent<engine::SphereCollider>()->setRadius(kBallRadius);
    body = ball->addComponent<engine::Rigidbody>();
    // The starting spin is 10 / 0.25 = 40 rad/s, which fits under this limit.
    body->setMaxAngularVelocity(50);
    body->setVelocity(SkyLayout::ballVelocity());
    body->setAngularVelocity(SkyLayout::ballSpin());
    // Added after the Rigidbody that its start() looks up.
    if (moversAsComponents) ball->addComponent<Runner>();
}

// Call after the timed loop. The bare world reports z and speed too, so a difference between the
// two shows that the balls did not travel alike.
void report(benchmark::State& state, engine::Engine& engine, const EngineWorld& world) {
    state.counters["z"] = world.ball->transform().position().z;
    state.counters["speed"] = engine::math::magnitude(world.body->velocity());
    state.counters["touching_pairs"] = double(engine.subsystem<engine::PhysicsWorld>().touchingPairCount());
}

void SkyWorldStepEngine(benchmark::State& state) {
    SkyLayout layout;
    engine::Engine engine;
    // No driving components here: the lambda below moves the movers and resets the ball.
    EngineWorld world(engine, layout, false);
    auto& physics = engine.subsystem<engine::PhysicsWorld>();
    long n = 0;
    // Movers and reset go in before the physics step, so that step already works with the new
    // places. The counter runs on from warm-up into the timed loop.
    auto step = [&] {
        ++n;
        for (size_t i = 0; i < world.movers.size(); ++i)
            world.movers[i]->setPosition(layout.moverAt(int(i), n));
        if (SkyLayout::runOver(n)) {
            world.body->setPosition(SkyLayout::ballStart());
            world.body->setVelocity(SkyLayout::ballVelocity());
            world.body->setAngularVelocity(SkyLayout::ballSpin());
        }
        physics.fixedStep(kStep);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
    report(state, engine, world);
}

void SkyWorldFrameEngine(benchmark::State& state) {
    SkyLayout layout;
    engine::Engine engine;
    EngineWorld world(engine, layout, true);
    for (int i = 0; i < kWarmUpSteps; ++i) engine.runFrame(kStep);
    for (auto _ : state) engine.runFrame(kStep);
    report(state, engine, world);
}

// ---- bare Bullet ---------------------------------------------------------

struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the four members above, so they must be declared first and thus destroyed
    // last.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btTriangleIndexVertexArray> pipeTriangles;
    std::vector<int> pipeIndices;
    std::vector<btRigidBody*> movers;
    btRigidBody* ball = nullptr;

    // Makes a shape, keeps ownership and returns it with its own type. The pointer stays good when
    // the vector grows, since only the unique_ptr moves.
    template <class Shape, class... Args> Shape* shape(Args&&... args) {
        shapes.push_back(std::make_unique<Shape>(std::forward<Args>(args)...));
        return static_cast<Shape*>(shapes.back().get());
    }
    // Creates a body and keeps ownership, but leaves adding it to the world to the caller, who may
    // set flags first. Mass 0 makes it static in Bullet, with zero inertia. There is no motion
    // state, so the start transform in the info places it.
    btRigidBody* body(float mass, btCollisionShape* s, Vec3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBt(position));
        info.m_friction = 0.6f; // the engine's default material
        auto* b = new btRigidBody(info);
        objects.emplace_back(b);
        return b;
    }

    explicit BareWorld(const SkyLayout& layout) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false); // as the engine's world
        for (const Placement& p : layout.boxes)
            world.addRigidBody(body(0, shape<btBoxShape>(toBt(p.size * 0.5f)), p.position));
        // Bullet reads the index and vertex arrays in place. The indices are therefore copied into
        // a member, filled completely before its address is taken, and the layout's vertices must
        // outlive this world.
        for (size_t i = 0; i < layout.pipeMesh.indices.size(); ++i)
            pipeIndices.push_back(int(layout.pipeMesh.indices[i]));
        btIndexedMesh part;
        part.m_numTriangles = int(pipeIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(pipeIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(layout.pipeMesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(layout.pipeMesh.vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        pipeTriangles = std::make_unique<btTriangleIndexVertexArray>();
        pipeTriangles->addIndexedMesh(part, PHY_INTEGER);
        for (const Vec3& p : layout.pipes)
            world.addRigidBody(body(0, shape<btBvhTriangleMeshShape>(pipeTriangles.get(), true, true), p));
        for (const Placement& p : layout.movers) {
            btRigidBody* m = body(0, shape<btBoxShape>(toBt(p.size * 0.5f)), p.position);
            m->setCollisionFlags(m->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Must precede addRigidBody, which puts bodies flagged static to sleep, as mass 0
            // makes these; this state resists that. A sleeping mover's bounding box would not be
            // refreshed, as forced updates are off.
            m->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(m);
            movers.push_back(m);
        }
        for (const Placement& p : layout.triggers) {
            auto* gate = new btCollisionObject();
            objects.emplace_back(gate);
            gate->setCollisionShape(shape<btBoxShape>(toBt(p.size * 0.5f)));
            gate->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p.position)));
            // Overlaps are still detected, but the gate does not push the ball.
            gate->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(gate);
        }
        ball = body(1, shape<btSphereShape>(kBallRadius), SkyLayout::ballStart());
        // The sweep starts only when a step moves the ball more than 0.25 m; at 10 m/s it moves
        // 0.2 m, so normal rolling does without it.
        ball->setCcdMotionThreshold(kBallRadius);
        ball->setCcdSweptSphereRadius(kBallRadius * 0.9f);
        ball->setFriction(0.6f);
        ball->setDamping(0, 0.05f);
        ball->setLinearVelocity(toBt(SkyLayout::ballVelocity()));
        ball->setAngularVelocity(toBt(SkyLayout::ballSpin()));
        world.addRigidBody(ball);
    }
    ~BareWorld() {
        // Objects are freed before the world, which would otherwise still refer to them in its own
        // destructor. Going from the back keeps the index valid as the array shrinks.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    void step(const SkyLayout& layout, long n) {
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), toBt(layout.moverAt(int(i), n))));
        if (SkyLayout::runOver(n)) {
            const btTransform start(btQuaternion::getIdentity(), toBt(SkyLayout::ballStart()));
            ball->setWorldTransform(start);
            // The interpolation state is moved as well, or it would still hold the far end of the
            // run.
            ball->setInterpolationWorldTransform(start);
            ball->setLinearVelocity(toBt(SkyLayout::ballVelocity()));
            ball->setAngularVelocity(toBt(SkyLayout::ballSpin()));
        }
        // With 0 substeps Bullet takes a single step of exactly kStep and keeps no leftover time.
        world.stepSimulation(kStep, 0);
    }
};

void SkyWorldStepBullet(benchmark::State& state) {
    SkyLayout layout;
    BareWorld bare(layout);
    long n = 0;
    for (int i = 0; i < kWarmUpSteps; ++i) bare.step(layout, ++n);
    for (auto _ : state) bare.step(layout, ++n);

    state.counters["z"] = bare.ball->getWorldTransform().getOrigin().z();
    state.counters["speed"] = bare.ball->getLinearVelocity().length();
}

} // namespace

// A fixed number of steps, whole runs of the ball: the same work in every
// run, so that the instruction counts of the two repeat exactly.
constexpr long kMeasuredSteps = 10 * kRunSteps;
// Steps 151 to 3150 are timed, with ten resets among them, and the counters are read half-way
// through a run.
BENCHMARK(SkyWorldStepEngine)->Name("SkyWorldStep/engine")->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);
BENCHMARK(SkyWorldStepBullet)->Name("SkyWorldStep/bullet")->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);
// The library picks the iteration count here, so the final z depends on where the loop stopped.
BENCHMARK(SkyWorldFrameEngine)->Name("SkyWorldFrame/engine")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
