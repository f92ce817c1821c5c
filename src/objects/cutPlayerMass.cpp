/*
 * Sets the entering ball's mass to 75 in level 50 and to 100 everywhere else, also when no level
 * name was found.
 */
#include "objects/cutPlayerMass.h"

#include <string>

#include "engine/physics/Rigidbody.h"
#include "objects/PlayerMassZone.h"

void cutPlayerMass::onTriggerEnter(engine::Collider& other) {
    std::string level;
    engine::Rigidbody* ball = PlayerMassZone::Ball(transform(), other, level);
    if (!ball) return;
    ball->setMass(level == "Level50(Clone)" ? 75.0f : 100.0f);
}
