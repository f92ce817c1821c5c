#pragma once

#include <span>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point of a touching pair, seen from the receiving collider: the
// normal points from the other collider towards this one.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float separation = 0; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a contact callback is told about the other side. Pointers and the
// contact span are valid during the call only; copy what must be kept.
struct Collision {
    Collider* collider = nullptr;           // the other collider
    GameObject* gameObject = nullptr;       // the other collider's object
    Rigidbody* rigidbody = nullptr;         // the other collider's body, if any
    std::span<const ContactPoint> contacts; // empty on exit
    // Velocity of the other side relative to the receiver, taken before the
    // step that produced the contact (so an impact still shows its speed).
    Vec3 relativeVelocity{0.0f};
};

} // namespace engine
