/*
 * Shuttles and spins the blades every frame, with the two motions independent of each other.
 */
#include "objects/Obstacle_Blades_Water.h"

#include "engine/core/Engine.h"

void Obstacle_Blades_Water::start() { StartPosition = transform().localPosition(); }

void Obstacle_Blades_Water::update() {
    const float dt = engine::time().deltaTime;
    const engine::Vec3 to = OnTheMove ? StartPosition : EndPosition;
    const engine::Vec3 at = engine::math::moveTowards(transform().localPosition(), to, speed * dt);
    transform().setLocalPosition(at);
    if (at == to) OnTheMove = !OnTheMove;
    timer += 200 * dt;
    // Subtracting keeps the excess: 362 becomes 2, so the next turn starts 2 degrees in.
    if (timer > 360) {
        timer -= 360;
        left = !left;
    }
    transform().setRotation(engine::math::angleAxis(left ? timer : -timer, engine::math::kUp));
}
