#pragma once

#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};      // pixels, origin at the bottom left
    Vec2 deltaPosition{0}; // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys by SDL-compatible key codes for the printable ones, plus named keys.
namespace key {
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Return = 13;
inline constexpr int Backspace = 8;
inline constexpr int F11 = 0x40000044;
inline constexpr int Left = 0x40000050;
inline constexpr int Right = 0x4000004F;
inline constexpr int Up = 0x40000052;
inline constexpr int Down = 0x40000051;
} // namespace key

// The input state the game reads during a frame. A backend (or a test, or
// the autoplay bot) feeds it between frames: beginFrame() first, then the
// events of the frame.
class Input {
public:
    void beginFrame();

    // Feeding.
    void setMousePosition(Vec2 pixels);
    void moveMouse(Vec2 deltaPixels);
    void setMouseButton(int button, bool down);
    void setKey(int keyCode, bool down);
    // Replaces the touches of this frame (phases as the backend saw them).
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    // Pixels of pointer motion that make one unit of "Mouse X"/"Mouse Y".
    void setPointerAxisScale(float unitsPerPixel) { axisScale_ = unitsPerPixel; }
    float pointerAxisScale() const { return axisScale_; }
    // Sets the per-frame pointer axes directly, for scripted input.
    void setPointerAxes(Vec2 axes) { axes_ = axes; }

    // Reading.
    Vec2 mousePosition() const { return mouse_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    bool getKey(int keyCode) const { return held_.count(keyCode) != 0; }
    bool getKeyDown(int keyCode) const { return pressed_.count(keyCode) != 0; }
    bool getKeyUp(int keyCode) const { return released_.count(keyCode) != 0; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // "Mouse X" and "Mouse Y"; unknown names read 0.
    float getAxis(std::string_view name) const;
    bool anyKey() const { return !held_.empty() || buttons_[0] || buttons_[1] || buttons_[2]; }

private:
    Vec2 mouse_{0};
    Vec2 axes_{0};
    // The project's pointer-axis setting: a brisk drag (600 px/s at 60 fps)
    // is one axis unit a frame; the Sky ball's clamp of 15 is a 150-pixel
    // flick and its air limit of 3 a 30-pixel one.
    float axisScale_ = 0.1f;
    std::array<bool, 3> buttons_{};
    std::array<bool, 3> down_{};
    std::array<bool, 3> up_{};
    std::unordered_set<int> held_, pressed_, released_;
    std::vector<Touch> touches_;
};

} // namespace engine
