/*
 * Sets the entering ball's mass to 200 in four named levels; elsewhere, or with an empty level
 * name, the mass stays as it is.
 */
#include "objects/addPlayerMass.h"

#include <string>

#include "engine/physics/Rigidbody.h"
#include "objects/PlayerMassZone.h"

void addPlayerMass::onTriggerEnter(engine::Collider& other) {
    std::string level;
    engine::Rigidbody* ball = PlayerMassZone::Ball(transform(), other, level);
    if (!ball) return;
    // The whole instance name is compared, "(Clone)" included, so a level instance named
    // differently does not match.
    if (level == "Level37(Clone)" || level == "Level40(Clone)" || level == "Level46(Clone)" ||
        level == "Level50(Clone)")
        ball->setMass(200);
}
