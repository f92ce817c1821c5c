/*
 * Runs an air blower in one of two modes chosen by isGoUp. An updraft pushes on each trigger-stay
 * call and skips the timer. A side blower alternates between pausing and blowing in update(),
 * which flips isCD, and onTriggerStay() checks that flag before pushing. Only the updraft freezes
 * the ball's rotation on entry and frees it on exit.
 */
#include "objects/Obstacle_HairDryer_Water.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void Obstacle_HairDryer_Water::awake() {
    time_interval_cur = time_interval;
    isCD = true;
    _shanYe = transform().find("shanYe");
    _effect = transform().find("Effect_HairDryer");
}

void Obstacle_HairDryer_Water::showEffect(bool on) const {
    if (_effect) _effect->gameObject().setActive(on);
}

void Obstacle_HairDryer_Water::update() {
    if (_shanYe) _shanYe->rotate({0, 0, 10});
    if (isGoUp) return;
    const float dt = engine::time().deltaTime;
    if (isCD) {
        if (time_interval_cur <= 0) return;
        time_interval_cur -= dt;
        if (time_interval_cur > 0) return;
        // Later pauses use time_length: with time_interval 1 and time_length 3, the blower pauses
        // 1 second, blows for 3, then pauses for 3.
        time_interval_cur = time_length;
        showEffect(true);
        isCD = false;
        return;
    }
    time_length_cur += dt;
    if (time_length_cur < time_length) return;
    time_length_cur = 0;
    showEffect(false);
    isCD = true;
}

void Obstacle_HairDryer_Water::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    _rigidbody = other.attachedRigidbody();
    if (isGoUp && _rigidbody) _rigidbody->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

void Obstacle_HairDryer_Water::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    engine::Rigidbody* ball = other.attachedRigidbody();
    if (!ball) return;
    if (isGoUp) {
        ball->addForce({0, speed, 0});
        std::ostringstream line;
        line << speed;
        engine::Log::info(line.str());
    } else if (!isCD) {
        const engine::Vec3 d = engine::math::normalized(other.transform().position() - transform().position());
        // Height is dropped after normalizing, so a ball directly above the blower gets no
        // sideways push.
        ball->addForce({d.x * speed, 0, d.z * speed});
    }
}

void Obstacle_HairDryer_Water::onTriggerExit(engine::Collider&) {
    if (isGoUp && _rigidbody) _rigidbody->setConstraints(engine::RigidbodyConstraints::None);
}
