/*
 * Finds the key's body and ring, and can reset the ring's rotation if it was found.
 */
#include "objects/KeyPickup.h"

void KeyPickup::awake() {
    body = transform().find("Key");
    if (body) circle = body->find("_circle");
}

void KeyPickup::straightenRing() {
    if (circle) circle->setLocalRotation(engine::math::identity());
}
