#pragma once

namespace engine {
class Rigidbody;
}

// One physics step of an arm swinging about its body's local Z axis: turns
// it by `degrees` toward the side `left` names and, once the rotation's z
// component has reached +-threshold on that side, flips `left`. True when
// the arm reversed in this step.
bool swingArmStep(engine::Rigidbody& body, float degrees, bool& left, float threshold);
