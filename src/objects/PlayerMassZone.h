#pragma once

#include <string>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

// What the two mass zones share: the ball that entered, and the name of
// the level instance the zone belongs to (its ancestor right under
// "LevelRoot"), which picks the mass.
class PlayerMassZone {
public:
    PlayerMassZone() = delete;

    // The ball's body when other is the player's ball with a body, else null;
    // levelName is left empty when the zone lies in no level.
    static engine::Rigidbody* Ball(const engine::Transform& zone, engine::Collider& other, std::string& levelName);
};
