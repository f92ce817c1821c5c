#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Something on the track that the player's ball takes by rolling through
// it: it spins until then, and once taken rides above the ball while its
// body floats up, then goes. What taking it gives is each kind's own.
class Pickup : public engine::Component {
public:
    bool isEat = false;
    engine::Transform* body = nullptr;
    engine::Ref<engine::GameObject> target; // the ball that took it
    float speed = 300;                      // degrees per second

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    // The part that spins; the body unless a kind says otherwise.
    virtual engine::Transform* spinning() const { return body; }
    // What the player gets, the moment the ball takes it.
    virtual void taken() = 0;

private:
    static constexpr float kFloatSeconds = 0.5f;
    float takenFor_ = 0; // seconds since it was taken
};
