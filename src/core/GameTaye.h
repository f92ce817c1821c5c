#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Game-wide state that is not saved: the current mode and its game root, and
// the shop price tables.
class GameTaye {
public:
    GameTaye() = delete;

    // The current mode's game root; reads as null once it is destroyed.
    static inline engine::Ref<engine::GameObject> GameRoot;
    // "Game_Sky", "Game_Water" or "Game_Pixel".
    static inline std::string GamePattern;

    // Price in coins of item i of each shop list; item 0 is free.
    static constexpr std::array<int, 10> SkinBallCoin_Sky{0,    1850, 2850, 3500, 4150,
                                                          5000, 6500, 7250, 8000, 9000};
    static constexpr std::array<int, 10> SkinBallCoin_Water{0,    2000, 2800, 3250, 4600,
                                                            5200, 6800, 7500, 8200, 9000};
    static constexpr std::array<int, 10> SkinBallCoin_Pixel{0,    2600, 3500, 3900, 4800,
                                                            5500, 6700, 7000, 8500, 9500};
    static constexpr std::array<int, 10> SkinBoxCoin_Sky{0,    1500, 2250, 3500, 4000,
                                                         5500, 6600, 7500, 8000, 9600};
    static constexpr std::array<int, 10> SkinBoxCoin_Water{0,    1800, 2500, 3600, 4500,
                                                           5500, 6700, 7500, 8500, 9000};
    static constexpr std::array<int, 10> SkinBoxCoin_Pixel{0,    1000, 2000, 3000, 4000,
                                                           5000, 6000, 7000, 8000, 9000};
};
