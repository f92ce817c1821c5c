/*
 * Turns the arm about its own Z axis and reverses it at a limit given as a quaternion component,
 * not as an angle.
 */
#include "objects/SwingArm.h"

#include "engine/physics/Rigidbody.h"

bool swingArmStep(engine::Rigidbody& body, float degrees, bool& left, float threshold) {
    body.moveRotation(body.rotation() * engine::math::euler(0, 0, left ? degrees : -degrees));
    const float z = body.rotation().z;
    // For a pure Z turn z is the sine of half the angle, so a threshold of 0.5 reverses at 60
    // degrees. Only the side being swung to is tested, so the arm does not flip straight back
    // while still past the limit it has just reached.
    if (left ? z >= threshold : z <= -threshold) {
        left = !left;
        return true;
    }
    return false;
}
