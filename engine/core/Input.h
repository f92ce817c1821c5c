#pragma once

#include <array>
#include <map>
#include <string_view>
#include <unordered_set>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Controls.h"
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
inline constexpr int A = 'a';
inline constexpr int D = 'd';
inline constexpr int S = 's';
inline constexpr int W = 'w';
} // namespace key

// The input state the game reads during a frame. A backend (or a test, or
// the autoplay bot) feeds it between frames: beginFrame() first, then the
// events of the frame. The frame then applies the steering controls (keys,
// sticks; see Controls.h) onto the pointer axes and the primary button, so
// the game reads them as it reads a drag with the mouse.
class Input {
public:
    void beginFrame();
    // Adds this frame's push of the held steering controls to the pointer
    // axes; the frame calls it with its real length once input is fed.
    void applyControls(float frameSeconds);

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
    // Game controllers by an id of the backend's; a stick axis reads -1..1.
    void setPadAxis(int pad, PadAxis axis, float value);
    void setPadButton(int pad, PadButton button, bool down);
    // Unplugged: whatever it held is let go.
    void removePad(int pad);

    // Reading. The primary button (0) is held while the mouse holds it or a
    // steering control pushes.
    Vec2 mousePosition() const { return mouse_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    // The mouse's own buttons, which are what the pointer presses UI with:
    // steering with a key never clicks the button under the mouse.
    bool pointerButton(int button) const;
    bool pointerButtonDown(int button) const;
    bool pointerButtonUp(int button) const;
    // This frame's push of the steering controls, at most 1 long.
    Vec2 steering() const { return steering_; }
    int padCount() const { return static_cast<int>(pads_.size()); }
    bool getKey(int keyCode) const { return held_.count(keyCode) != 0; }
    bool getKeyDown(int keyCode) const { return pressed_.count(keyCode) != 0; }
    bool getKeyUp(int keyCode) const { return released_.count(keyCode) != 0; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // "Mouse X" and "Mouse Y"; unknown names read 0.
    float getAxis(std::string_view name) const;
    bool anyKey() const { return !held_.empty() || buttons_[0] || buttons_[1] || buttons_[2]; }
    // The keys held, pressed and released this frame, in no order.
    const std::unordered_set<int>& keysHeld() const { return held_; }
    const std::unordered_set<int>& keysPressed() const { return pressed_; }
    const std::unordered_set<int>& keysReleased() const { return released_; }

    // A game controller as fed: its stick axes (-1..1) and buttons.
    struct PadState {
        std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
        std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
    };
    const std::map<int, PadState>& pads() const { return pads_; }

    // A rumble of the connected game controllers, which the backend plays
    // (strength 0..1). A newer request replaces one not yet played.
    struct Rumble {
        float strength = 0;
        float seconds = 0;
    };
    void rumble(float strength, float seconds) { rumble_ = Rumble{strength, seconds}; }
    // The request waiting to be played, taken away.
    std::optional<Rumble> takeRumble() { return std::exchange(rumble_, std::nullopt); }

private:
    float controlAmount(const ControlBinding& binding) const;
    bool steeringHeld() const { return steering_ != Vec2(0); }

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
    std::optional<Rumble> rumble_;
    std::map<int, PadState> pads_;
    Vec2 steering_{0};
    bool primaryHeldBefore_ = false; // button 0, mouse or steering, last frame
};

} // namespace engine
