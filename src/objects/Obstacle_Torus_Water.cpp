/*
 * Pushes a ball tagged Player away from this object's centre; the sound plays even when the ball
 * has no rigidbody to push.
 */
#include "objects/Obstacle_Torus_Water.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "objects/GameSounds.h"

void Obstacle_Torus_Water::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    GameSounds::Play(&Game_AudioClip::obstacle_water);
    auto* ball = collision.gameObject->getComponent<engine::Rigidbody>();
    if (!ball) return;
    // The direction is normalised before its height is dropped, so a ball above the centre gets
    // less than the full speed: direction (0.6, 0.8, 0) at speed 10 gives 6 sideways.
    const engine::Vec3 d =
        engine::math::normalized(collision.gameObject->transform().position() - transform().position());
    ball->addForce({d.x * speed, 0, d.z * speed}, engine::ForceMode::VelocityChange);
}
