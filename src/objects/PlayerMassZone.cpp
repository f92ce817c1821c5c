#include "objects/PlayerMassZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

engine::Rigidbody* PlayerMassZone::Ball(engine::Collider& other, std::string& levelName) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.compareTag("Player")) return nullptr;
    levelName.clear();
    engine::Transform* holder = ball.transform().parent();
    engine::Transform* root = holder ? holder->parent() : nullptr;
    engine::Transform* levels = root ? root->find("LevelRoot") : nullptr;
    if (engine::Transform* first = levels ? levels->child(0) : nullptr)
        levelName = first->gameObject().name();
    return ball.getComponent<engine::Rigidbody>();
}
