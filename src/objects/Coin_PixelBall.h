#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A coin of the Pixel levels.
class Coin_PixelBall : public engine::Component {
public:
    engine::Transform* body = nullptr; // child "Coin"
    engine::Ref<engine::GameObject> target;
    bool isEat = false;
    float speed = 300; // degrees per second

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
