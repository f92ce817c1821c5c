#include "engine/core/Input.h"

namespace engine {

void Input::beginFrame() {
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
        if (held_.insert(keyCode).second) pressed_.insert(keyCode);
    } else if (held_.erase(keyCode)) {
        released_.insert(keyCode);
    }
}

bool Input::getMouseButton(int b) const { return b >= 0 && b < 3 && buttons_[static_cast<size_t>(b)]; }
bool Input::getMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[static_cast<size_t>(b)]; }
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[static_cast<size_t>(b)]; }

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return axes_.x;
    if (name == "Mouse Y") return axes_.y;
    return 0;
}

} // namespace engine
