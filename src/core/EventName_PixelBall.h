#pragma once

// Event names of the Pixel mode; the texts are those of the other modes where
// they overlap. The value_ entries are payload texts, not events.
struct EventName_PixelBall {
    static constexpr const char* updateProperty = "updateProperty";
    static constexpr const char* updateSkyBox = "updateSkyBox";
    static constexpr const char* updateBall = "updateBall";
    static constexpr const char* addLevelReset = "addLevelReset";
    static constexpr const char* updateGameProgress = "updateGameProgress";
    static constexpr const char* ballDie = "ballDie";
    static constexpr const char* updateResetBall = "updateResetBall";
    static constexpr const char* gameRestarte = "gameRestarte";
    static constexpr const char* gameWin = "gameWin";
    static constexpr const char* playGetCoinParticle = "PlayGetCoinParticle";
    static constexpr const char* updateBanner = "updateBanner";
    static constexpr const char* value_OpenBall = "value_OpenBall";
    static constexpr const char* value_CloseBall = "value_CloseBall";
};
