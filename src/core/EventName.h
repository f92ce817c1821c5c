/*
 * Gives the Sky mode's event texts as constants. EventMgr matches names exactly, so sender and
 * listener need the same text, and a text that also stands in EventName_PixelBall leads to the
 * same chain there.
 */
#pragma once

// Event names of the Sky mode. The value_ entries are payload texts of
// "updateSkyBox" and "updateBall", not events.
struct EventName {
    static constexpr const char* updateProperty = "updateProperty";
    static constexpr const char* updateSkyBox = "updateSkyBox";
    static constexpr const char* updateBall = "updateBall";
    static constexpr const char* addLevelReset = "addLevelReset";
    static constexpr const char* updateGameProgress = "updateGameProgress";
    static constexpr const char* ballDie = "ballDie";
    static constexpr const char* updateResetBall = "updateResetBall";
    static constexpr const char* gameRestarte = "gameRestarte";
    static constexpr const char* gameWin = "gameWin";
    // The text begins with a capital P, unlike the constant, so a literal typed in the constant's
    // spelling would miss the listeners of this event.
    static constexpr const char* playGetCoinParticle = "PlayGetCoinParticle";
    static constexpr const char* updateBanner = "updateBanner";
    static constexpr const char* value_OpenSky = "value_OpenSky";
    static constexpr const char* value_CloseSky = "value_CloseSky";
    static constexpr const char* value_OpenBall = "value_OpenBall";
    static constexpr const char* value_CloseBall = "value_CloseBall";
    static constexpr const char* JoyStick = "JoyStick";
};
