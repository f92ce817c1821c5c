/*
 * Logs a dwindling copy of the ball's spin limit while the ball stays in the zone; the rigidbody
 * itself is only read.
 */
#include "objects/StartStop.h"

#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void StartStop::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Without a body the value left from the last visit carries on.
    if (engine::Rigidbody* ball = other.attachedRigidbody()) maxAngularVelocity = ball->maxAngularVelocity();
    engine::Log::info("碰到起点，速度衰减");
}

void StartStop::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Divided once per stay callback, not per second: 50 is logged as 5, then 0.5, then 0.05.
    maxAngularVelocity /= 10;
    std::ostringstream line;
    line << "衰减中----" << maxAngularVelocity;
    engine::Log::info(line.str());
}
