/*
 * Destroys its own object on contact with an object whose name equals CollisionName::dead.
 */
#include "objects/Obj_Box.h"

#include "core/CollisionName.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

void Obj_Box::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->name() == CollisionName::dead)
        engine::destroy(&gameObject());
}
