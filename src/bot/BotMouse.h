#pragma once

#include <deque>

#include "engine/math/Math.h"

namespace engine {
class Input;
}

// The bot's mouse: the per-frame pointer motion and left button a hand on
// a real mouse would produce. Drags stay on the screen: when a stroke would
// leave it, the hand lifts the button, goes back and presses again, as a
// player does. Presses land only where no UI element is, unless a click
// aims at one.
class BotMouse {
public:
    // This frame: button held, pointer moved by `axes` units of "Mouse X" /
    // "Mouse Y" (rounded to whole pixels).
    void drag(engine::Input& input, engine::Vec2 axes);
    // The same with the motion in whole pixels.
    void dragPixels(engine::Input& input, engine::Vec2 pixels);
    // This frame: button up, no motion.
    void rest(engine::Input& input);
    // Queues a press and release at a screen point (pixels, origin at the
    // bottom left), played one frame per step by rest() and drag().
    void click(engine::Vec2 point);
    // Queues a press on free space followed by a short upward drag.
    void swipe();
    // Steps queued by click() or swipe() are still to be played.
    bool busy() const { return !steps_.empty(); }
    // Presses of the button that began a drag (clicks and swipes aside).
    int strokes() const { return strokes_; }

private:
    struct Step {
        bool button;
        engine::Vec2 to; // pointer position for this frame
    };

    bool playQueued(engine::Input& input);
    // Button up and the hand back where the next stroke has room.
    void lift(engine::Input& input, engine::Vec2 nextStroke);
    engine::Vec2 freePoint(engine::Vec2 preferred) const;
    engine::Vec2 screen() const;

    std::deque<Step> steps_;
    bool pressed_ = false; // the button is held
    bool placed_ = false;  // up, at the start of the next stroke
    int strokes_ = 0;
};
