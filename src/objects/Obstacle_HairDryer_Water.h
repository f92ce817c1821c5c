#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

// An air blower. An updraft blower lifts a ball inside its zone all the
// time and holds its spin while it is there; a side blower pauses and
// blows in turn (first pause time_interval, then time_length each) and,
// while blowing, pushes the ball away from itself.
class Obstacle_HairDryer_Water : public engine::Component {
public:
    float speed = 0; // push strength
    bool isGoUp = false;
    float time_interval = 0; // first pause, seconds
    float time_length = 0;   // blow time and later pauses, seconds
    float time_interval_cur = 0;
    float time_length_cur = 0;
    bool isCD = true; // pausing
    engine::Transform* _effect = nullptr; // "Effect_HairDryer"
    engine::Transform* _shanYe = nullptr; // the fan
    engine::Rigidbody* _rigidbody = nullptr; // the ball, once it has entered

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void showEffect(bool on) const;
};
