#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A Water coin that only looks like one: taking it pays nothing.
class Prop_Coin_Water : public engine::Component {
public:
    bool isEat = false;
    engine::Transform* body = nullptr; // child "Coin"
    engine::Ref<engine::GameObject> target;
    float speed = 300; // degrees per second

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
