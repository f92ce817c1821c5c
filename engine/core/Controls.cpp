/*
 * Holds the one table that ties keys, sticks and pad buttons to steering pushes or to keys, and
 * hands it out read-only. Input::applyControls adds up the rows with a push, while
 * Input::setPadButton follows the pad button rows that name a key.
 */
#include "engine/core/Controls.h"

#include "engine/core/Input.h"

namespace engine {
namespace {

using Source = ControlBinding::Source;

constexpr int axis(PadAxis a) { return static_cast<int>(a); }
constexpr int button(PadButton b) { return static_cast<int>(b); }

// Rows for one direction add up: Up and W together push {0, 2}, which applyControls shortens to
// length 1.
const ControlBinding kBindings[] = {
    {Source::Key, key::Up, {0, 1}},
    {Source::Key, key::W, {0, 1}},
    {Source::Key, key::Down, {0, -1}},
    {Source::Key, key::S, {0, -1}},
    {Source::Key, key::Left, {-1, 0}},
    {Source::Key, key::A, {-1, 0}},
    {Source::Key, key::Right, {1, 0}},
    {Source::Key, key::D, {1, 0}},
    {Source::PadAxis, axis(PadAxis::LeftX), {1, 0}},
    // The stick reads positive when pushed down, toward the player.
    {Source::PadAxis, axis(PadAxis::LeftY), {0, -1}},
    {Source::PadButton, button(PadButton::DpadUp), {0, 1}},
    {Source::PadButton, button(PadButton::DpadDown), {0, -1}},
    {Source::PadButton, button(PadButton::DpadLeft), {-1, 0}},
    {Source::PadButton, button(PadButton::DpadRight), {1, 0}},
    {Source::PadButton, button(PadButton::A), {0, 0}, key::Return},
    {Source::PadButton, button(PadButton::B), {0, 0}, key::Escape},
    {Source::PadButton, button(PadButton::Start), {0, 0}, key::Escape},
};

} // namespace

std::span<const ControlBinding> controlBindings() { return kBindings; }

} // namespace engine
