/*
 * Turns fed mouse, key, touch and pad events into the state one frame reads. The setters keep what
 * is held and mark this frame's edges, which beginFrame clears, so events fed before it lose their
 * edges. applyControls then blends steering into the pointer axes, and the button 0 queries
 * combine it with the mouse.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rescales the rest of the travel to 0..1, so that the push grows from zero at the edge of the
// dead zone: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and 0.15 gives 0.
float outsideDeadZone(float v) {
    float beyond = std::max(std::abs(v) - kStickDeadZone, 0.0f) / (1 - kStickDeadZone);
    return std::copysign(std::min(beyond, 1.0f), v);
}

} // namespace

void Input::beginFrame() {
    // Taken first, while buttons_ and steering_ still hold last frame's values; feeding and
    // applyControls overwrite them.
    primaryHeldBefore_ = getMouseButton(0);
    axes_ = Vec2(0);
    down_ = {};
    up_ = {};
    pressed_.clear();
    released_.clear();
    // Touches that ended last frame are gone; the rest hold still until moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
}

void Input::setMousePosition(Vec2 pixels) { mouse_ = pixels; }

void Input::moveMouse(Vec2 delta) {
    mouse_ += delta;
    axes_ += delta * axisScale_;
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    auto i = static_cast<size_t>(button);
    if (buttons_[i] == down) return;
    buttons_[i] = down;
    (down ? down_ : up_)[i] = true;
}

void Input::setKey(int keyCode, bool down) {
    if (down) {
        // A key-down repeated while the key is held inserts nothing, so it makes no second press.
        if (held_.insert(keyCode).second) pressed_.insert(keyCode);
    } else if (held_.erase(keyCode)) {
        released_.insert(keyCode);
    }
}

void Input::setPadAxis(int pad, PadAxis axis, float value) {
    pads_[pad].axes[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::setPadButton(int pad, PadButton button, bool down) {
    bool& held = pads_[pad].buttons[static_cast<size_t>(button)];
    if (held == down) return;
    held = down;
    for (const ControlBinding& b : controlBindings())
        if (b.source == ControlBinding::Source::PadButton && b.code == static_cast<int>(button) && b.key)
            setKey(b.key, down);
}

void Input::removePad(int pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    // Released through setPadButton, while the pad is still in the map, so that a key a button
    // stands for goes up too.
    for (size_t b = 0; b < it->second.buttons.size(); ++b)
        setPadButton(pad, static_cast<PadButton>(b), false);
    pads_.erase(pad);
}

float Input::controlAmount(const ControlBinding& binding) const {
    switch (binding.source) {
    case ControlBinding::Source::Key:
        return getKey(binding.code) ? 1.0f : 0.0f;
    case ControlBinding::Source::PadAxis: {
        // With two pads plugged in, the one pushed further steers.
        float amount = 0;
        for (const auto& [id, pad] : pads_) {
            float v = outsideDeadZone(pad.axes[static_cast<size_t>(binding.code)]);
            // Compared by size, so a pull of -0.8 beats a push of 0.5, and the sign is kept.
            if (std::abs(v) > std::abs(amount)) amount = v;
        }
        return amount;
    }
    case ControlBinding::Source::PadButton:
        for (const auto& [id, pad] : pads_)
            if (pad.buttons[static_cast<size_t>(binding.code)]) return 1.0f;
        return 0.0f;
    }
    return 0.0f;
}

void Input::applyControls(float frameSeconds) {
    Vec2 push(0);
    for (const ControlBinding& b : controlBindings())
        if (b.push != Vec2(0)) push += b.push * controlAmount(b);
    // Up and right together drag diagonally at the same speed.
    float length = glm::length(push);
    // Up with Right sums to {1, 1} and becomes about {0.71, 0.71}; a half-pushed stick keeps its
    // shorter length.
    steering_ = length > 1 ? push / length : push;
    // At the default scale of 0.1, a full push for 1/60 s adds 600 / 60 * 0.1 = 1 unit.
    axes_ += steering_ * (kSteerDragPixelsPerSecond * frameSeconds * axisScale_);
}

bool Input::pointerButton(int b) const { return b >= 0 && b < 3 && buttons_[static_cast<size_t>(b)]; }
bool Input::pointerButtonDown(int b) const { return b >= 0 && b < 3 && down_[static_cast<size_t>(b)]; }
bool Input::pointerButtonUp(int b) const { return b >= 0 && b < 3 && up_[static_cast<size_t>(b)]; }

bool Input::getMouseButton(int b) const { return pointerButton(b) || (b == 0 && steeringHeld()); }

// The primary button goes down when the mouse or the steering takes it from
// nobody, and up when the last of them lets go; a mouse click inside one
// frame still counts when no steering holds the button meanwhile.
bool Input::getMouseButtonDown(int b) const {
    if (b != 0) return pointerButtonDown(b);
    bool clickedWithin = down_[0] && up_[0] && !steeringHeld();
    // If the mouse presses while steering already held the button last frame, primaryHeldBefore_
    // is true and no new press is reported.
    return (getMouseButton(0) && !primaryHeldBefore_) || clickedWithin;
}

bool Input::getMouseButtonUp(int b) const {
    if (b != 0) return pointerButtonUp(b);
    bool clickedWithin = down_[0] && up_[0] && !steeringHeld();
    return (!getMouseButton(0) && primaryHeldBefore_) || clickedWithin;
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return axes_.x;
    if (name == "Mouse Y") return axes_.y;
    return 0;
}

} // namespace engine
