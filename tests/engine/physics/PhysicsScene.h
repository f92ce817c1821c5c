/*
 * Gives physics tests a fixed step, builders for boxes and balls, and a component that records
 * contact and trigger events. A test creates an Engine, fills its scene with the builders,
 * advances it with runSteps or runSeconds, and then reads transforms, bodies or an EventLog
 * attached beforehand.
 */
#pragma once

// Small builders for physics tests on real worlds.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// In seconds. A frame of this length counts as one physics step, so a kinematic move of 0.1 m in
// one step means 5 m/s.
inline constexpr float kStep = 0.02f;

inline void runSteps(Engine& engine, int steps) {
    for (int i = 0; i < steps; ++i) engine.runFrame(kStep);
}
// Adding a half rounds to the nearest step, so a quotient that lands just under 50 still runs 50
// steps and not 49.
inline void runSeconds(Engine& engine, float seconds) { runSteps(engine, int(seconds / kStep + 0.5f)); }

// The position is the box's centre and size its full extent. It gets no Rigidbody; tests that want
// it to move add one.
inline GameObject* makeBox(Engine& engine, const std::string& name, Vec3 position, Vec3 size,
                           Quat rotation = math::identity()) {
    GameObject* go = engine.scene().createGameObject(name);
    go->transform().setPositionAndRotation(position, rotation);
    go->addComponent<BoxCollider>()->setSize(size);
    return go;
}

inline GameObject* makeBall(Engine& engine, const std::string& name, Vec3 position, float radius,
                            float mass = 1) {
    GameObject* go = engine.scene().createGameObject(name);
    go->transform().setPosition(position);
    go->addComponent<SphereCollider>()->setRadius(radius);
    go->addComponent<Rigidbody>()->setMass(mass);
    return go;
}

// Writes every contact and trigger event it hears as "kind:other", into its
// own list or into one outside it that outlives a destroyed object.
struct EventLog : Component {
    std::vector<std::string> events;
    // When set, note writes here and events stays empty, so count and changes find nothing.
    std::vector<std::string>* outside = nullptr;
    std::vector<Collision> collisions; // contacts are cleared: they live for the call only
    // Entry i belongs to collisions[i]. Triggers add to neither list, so these indices can differ
    // from those in events.
    std::vector<std::vector<ContactPoint>> contacts;

    EventLog() = default;
    explicit EventLog(std::vector<std::string>* out) : outside(out) {}

    void note(const char* kind, const GameObject& other) {
        (outside ? *outside : events).push_back(std::string(kind) + ":" + other.name());
    }
    void keep(const Collision& c) {
        collisions.push_back(c);
        // Drops the stored view of the points, which would dangle after the callback; the next
        // line copies the points themselves from c.
        collisions.back().contacts = {};
        contacts.emplace_back(c.contacts.begin(), c.contacts.end());
    }
    void onCollisionEnter(const Collision& c) override {
        note("enter", *c.gameObject);
        keep(c);
    }
    void onCollisionStay(const Collision& c) override {
        note("stay", *c.gameObject);
        keep(c);
    }
    void onCollisionExit(const Collision& c) override {
        note("exit", *c.gameObject);
        keep(c);
    }
    void onTriggerEnter(Collider& other) override { note("triggerEnter", other.gameObject()); }
    void onTriggerStay(Collider& other) override { note("triggerStay", other.gameObject()); }
    void onTriggerExit(Collider& other) override { note("triggerExit", other.gameObject()); }

    // Matches the whole string, other object's name included, as in "enter:Platform".
    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
    // Events without the stays, which come every step.
    std::vector<std::string> changes() const {
        // rfind with position 0 tests only the start of the string, so "stay" does not match
        // "triggerStay" and both prefixes are checked.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind("stay", 0) != 0 && e.rfind("triggerStay", 0) != 0) out.push_back(e);
        return out;
    }
};

} // namespace physics_test
