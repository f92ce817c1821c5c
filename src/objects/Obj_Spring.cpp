/*
 * Launches a player that enters the trigger.
 */
#include "objects/Obj_Spring.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "objects/GameSounds.h"

void Obj_Spring::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    GameSounds::Play(&Game_AudioClip::trampoline);
    _rigidbody = other.attachedRigidbody();
    // VelocityChange ignores mass, so balls of different mass get the same change in speed.
    if (_rigidbody) _rigidbody->addForce(addForce, engine::ForceMode::VelocityChange);
}
