/*
 * Destroys its own object on hitting something tagged CollisionName_PixelBall::dead_Panel; a
 * collision that carries no game object is ignored.
 */
#include "objects/Prop_BoxOrBall_PixelBall.h"

#include "core/CollisionName_PixelBall.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

void Prop_BoxOrBall_PixelBall::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag(CollisionName_PixelBall::dead_Panel))
        engine::destroy(&gameObject());
}
