#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/core/Input.h"

namespace engine {

class Engine;

// Everything a frame was fed before it ran: its length, the window (size
// and focus) and the input a backend or a bot set after Input::beginFrame().
// capture() takes it from a fed frame; apply() feeds it again through the
// same Input calls a backend makes, so the steering controls and the game
// read a replayed frame exactly as they read the live one.
struct InputFrame {
    float seconds = 1.0f / 60.0f;
    int screenWidth = 540;
    int screenHeight = 960;
    bool background = false; // the window had lost the focus
    Vec2 mouse{0};
    Vec2 axes{0}; // "Mouse X" / "Mouse Y" as fed, before the steering controls
    std::array<bool, 3> buttonHeld{}, buttonDown{}, buttonUp{};
    std::vector<int> keysHeld, keysPressed, keysReleased; // sorted
    std::vector<Touch> touches;
    std::map<int, Input::PadState> pads;

    static InputFrame capture(Engine& engine, float frameSeconds);
    // Feeds the frame into an engine whose input has just begun its frame.
    void apply(Engine& engine) const;

    // One compact JSON object; fields at their resting value are left out.
    Json toJson() const;
    // The frame a toJson() object describes. Nothing, with "at <pointer>:
    // <what was wrong>" in error, for anything else.
    static std::optional<InputFrame> fromJson(const Json& json, std::string& error);
};

} // namespace engine
