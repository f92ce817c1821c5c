#pragma once

#include <string>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

// What the two mass zones share: the ball that entered, and the name of
// the first level instance under its game root's "LevelRoot".
class PlayerMassZone {
public:
    PlayerMassZone() = delete;

    // The ball's body when other is the player's ball with a body, else null;
    // levelName is left empty when the root has no level.
    static engine::Rigidbody* Ball(engine::Collider& other, std::string& levelName);
};
