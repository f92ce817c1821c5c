#include "objects/PlayerMassZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

engine::Rigidbody* PlayerMassZone::Ball(const engine::Transform& zone, engine::Collider& other,
                                        std::string& levelName) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.compareTag("Player")) return nullptr;
    levelName.clear();
    // "LevelRoot" holds the previous, current and next levels; the zone's own
    // level is the one being played when the ball reaches it.
    for (const engine::Transform* t = &zone; t && t->parent(); t = t->parent())
        if (t->parent()->gameObject().name() == "LevelRoot") {
            levelName = t->gameObject().name();
            break;
        }
    return ball.getComponent<engine::Rigidbody>();
}
