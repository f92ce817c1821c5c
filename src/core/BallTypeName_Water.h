#pragma once

// The Water ball's sizes: the payload of "gameUpdateBall" and the setting of
// the size changers.
struct BallTypeName_Water {
    static constexpr const char* smallBall = "smallBall";
    static constexpr const char* normalBall = "normalBall";
    static constexpr const char* bigBall = "bigBall";
};
