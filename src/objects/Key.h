#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A Sky key: three of them open the chest after a win.
class Key : public engine::Component {
public:
    bool isEat = false;
    engine::Transform* body = nullptr;   // child "Key"
    engine::Transform* circle = nullptr; // child "_circle" of body
    engine::Ref<engine::GameObject> target;
    float speed = 300; // degrees per second

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
};
