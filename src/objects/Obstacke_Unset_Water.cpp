/*
 * Reacts to what a track prop hits and swaps its collider. awake() enables the box for type 0,
 * player contact switches that type to the capsule, and touching a dead_Panel tag destroys a prop
 * of either kind.
 */
#include "objects/Obstacke_Unset_Water.h"

#include "core/CollisionName_Water.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "objects/GameSounds.h"

namespace {

// With both colliders present exactly one ends up enabled; a missing one is skipped.
void useCapsule(engine::GameObject& prop, bool capsule) {
    if (auto* box = prop.getComponent<engine::BoxCollider>()) box->setEnabled(!capsule);
    if (auto* round = prop.getComponent<engine::CapsuleCollider>()) round->setEnabled(capsule);
}

} // namespace

void Obstacke_Unset_Water::awake() {
    if (Obstacke_Type == 0) useCapsule(gameObject(), false);
}

void Obstacke_Unset_Water::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.gameObject->compareTag(CollisionName_Water::dead_Panel)) {
        GameSounds::Play(&Game_AudioClip::inwater);
        engine::destroy(&gameObject());
    } else if (Obstacke_Type == 0 && collision.gameObject->compareTag("Player")) {
        useCapsule(gameObject(), true);
    }
}
