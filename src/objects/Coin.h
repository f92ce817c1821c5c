#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A coin of the Sky and Water levels: spins until the ball takes it, then
// rides above the ball while it floats up and goes.
class Coin : public engine::Component {
public:
    bool isEat = false;
    engine::Transform* body = nullptr; // child "Coin"
    engine::Ref<engine::GameObject> target;
    float speed = 300; // degrees per second

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
