/*
 * Turns drags, clicks and swipes into one button state and one pointer motion per frame. Queued
 * steps go first: while any are left, a drag or rest plays one of them and its own request is
 * dropped. A drag that has no room spends its frame lifting the button and moving the hand back,
 * and the stroke goes on with the next call.
 */
#include "bot/BotMouse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"

using engine::Vec2;

namespace {

// Strokes keep this share of the screen's size away from its edges.
constexpr float kMargin = 0.15f;

} // namespace

Vec2 BotMouse::screen() const {
    const engine::Application& app = engine::app();
    return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}

Vec2 BotMouse::freePoint(Vec2 preferred) const {
    const engine::EventSystem& ui = engine::EventSystem::current();
    if (ui.raycastAll(preferred).empty()) return preferred;
    const Vec2 size = screen();
    // Look over the screen in rows from the middle outwards.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 5; ++col) {
            // Rows alternate around the middle: 0.5, 0.55, 0.45, 0.6 and so on to 0.3 of the
            // height.
            const float fy = 0.5f + ((row % 2) ? 1.0f : -1.0f) * 0.05f * static_cast<float>((row + 1) / 2);
            const Vec2 p(size.x * (0.3f + 0.1f * static_cast<float>(col)), size.y * fy);
            if (ui.raycastAll(p).empty()) return p;
        }
    return preferred;
}

bool BotMouse::playQueued(engine::Input& input) {
    if (steps_.empty()) return false;
    const Step step = steps_.front();
    steps_.pop_front();
    input.setMouseButton(0, step.button);
    input.moveMouse(step.to - input.mousePosition());
    pressed_ = step.button;
    // The queue moved the pointer elsewhere, so the next drag must find its starting place again.
    placed_ = false;
    return true;
}

void BotMouse::lift(engine::Input& input, Vec2 nextStroke) {
    input.setMouseButton(0, false);
    pressed_ = false;
    // The hand travels back with the button up; that motion steers nothing.
    const Vec2 size = screen();
    // The hand starts on the side opposite to the stroke, to leave it room: on a 1000 by 800
    // screen it stands 240 pixels from the middle.
    const float reach = 0.3f * std::min(size.x, size.y);
    const Vec2 dir = glm::length(nextStroke) > 0 ? glm::normalize(nextStroke) : Vec2(0);
    input.moveMouse(freePoint(size * 0.5f - dir * reach) - input.mousePosition());
    placed_ = true;
}

void BotMouse::drag(engine::Input& input, Vec2 axes) {
    const float scale = input.pointerAxisScale();
    dragPixels(input, {std::round(axes.x / scale), std::round(axes.y / scale)});
}

void BotMouse::dragPixels(engine::Input& input, Vec2 pixels) {
    if (playQueued(input)) return;
    if (!pressed_ && !placed_) {
        lift(input, pixels);
        return;
    }
    const Vec2 size = screen();
    const Vec2 lo = size * kMargin, hi = size * (1 - kMargin);
    const Vec2 to = input.mousePosition() + pixels;
    // Tested only while pressed, so a stroke just placed always gets its first motion, even a long
    // one.
    if (pressed_ && (to.x < lo.x || to.y < lo.y || to.x > hi.x || to.y > hi.y)) {
        lift(input, pixels);
        return;
    }
    input.setMouseButton(0, true);
    input.moveMouse(pixels);
    if (!pressed_) ++strokes_;
    pressed_ = true;
    placed_ = false;
}

void BotMouse::rest(engine::Input& input) {
    if (playQueued(input)) return;
    if (pressed_) {
        input.setMouseButton(0, false);
        pressed_ = false;
    }
}

void BotMouse::click(Vec2 point) {
    // The pointer arrives with the button up, so the press begins at the point and not on the way
    // to it.
    steps_.push_back({false, point});
    steps_.push_back({true, point});
    steps_.push_back({false, point});
}

void BotMouse::swipe() {
    const Vec2 size = screen();
    const Vec2 from = freePoint({size.x * 0.5f, size.y * 0.35f});
    steps_.push_back({false, from});
    // Five held frames climb 0, 12, 24, 36 and 48 pixels; the release then stays at 48 and adds no
    // motion.
    for (int i = 0; i <= 4; ++i) steps_.push_back({true, from + Vec2(0, 12.0f * static_cast<float>(i))});
    steps_.push_back({false, from + Vec2(0, 48)});
}
