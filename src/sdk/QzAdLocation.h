#pragma once

// Where in the game an ad is asked for. The agents' own timed interstitials
// use 99999, a location no panel uses.
struct QzAdLocation {
    static constexpr int None = 0;
    static constexpr int Home = 1;
    static constexpr int Level = 2;
    static constexpr int Skin = 3;
    static constexpr int Game = 4;
    static constexpr int Pause = 5;
    static constexpr int Over = 6;
};
