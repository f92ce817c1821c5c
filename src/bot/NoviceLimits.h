/*
 * Holds the novice player's limits as compile-time constants, each with a name, a value and a help
 * text, so that they can be used singly or walked as a list through `all`. That array is filled by
 * hand: a limit added above it stays out of such a walk until its address is entered there too.
 */
#pragma once

// What a casual mouse player can do, as the novice bot plays it. These
// model a person; they are never loosened to get a level won.
struct NoviceLimit {
    const char* name;
    float value;
    const char* help;
};

namespace novice {
// clang-format off
inline constexpr NoviceLimit reaction   {"reaction_s",         0.25f, "the hand answers what the eye saw this long ago"};
inline constexpr NoviceLimit sight      {"sight_m",            60,    "path markers further from the camera than this are not made out"};
inline constexpr NoviceLimit bend       {"bend_deg",           25,    "a turn of the track sharper than this hides what lies past it"};
inline constexpr NoviceLimit strokeRate {"strokes_per_s",      3,     "drag strokes begun per second, at most"};
inline constexpr NoviceLimit release    {"release_s",          0.1f,  "the button stays up at least this long between strokes"};
inline constexpr NoviceLimit strokeMin  {"stroke_min_s",       0.08f, "the quickest a stroke's hand motion is over"};
inline constexpr NoviceLimit strokeLength{"stroke_max_px",     320,   "the longest stroke, in pixels of pointer motion"};
// At this speed the longest stroke, 320 px, takes 0.2 s, and a stroke of strokeMin's 0.08 s covers
// at most 128 px.
inline constexpr NoviceLimit handSpeed  {"hand_max_px_per_s",  1600,  "the fastest the hand moves the pointer"};
// A share, not a percentage: a stroke meant as 200 px comes out between 150 and 250.
inline constexpr NoviceLimit lengthError{"length_error",       0.25f, "a stroke comes out up to this share longer or shorter than meant"};
inline constexpr NoviceLimit angleError {"direction_error_deg",10,    "a stroke's direction comes out up to this far off"};
inline constexpr NoviceLimit patience   {"patience_s",         600,   "a level not won after this long is left from the pause panel, as lost"};
// clang-format on
inline constexpr const NoviceLimit* all[] = {&reaction,  &sight,        &bend,      &strokeRate,  &release, &strokeMin,
                                             &strokeLength, &handSpeed, &lengthError, &angleError, &patience};
} // namespace novice
