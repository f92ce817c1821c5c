#pragma once

#include <string>

#include "core/event_handler.h"
#include "level/GameRootRig.h"

// Runs the Pixel mode on its game root: one level at a time, whose goal is
// a UFO that takes the ball up; the dead zone sits at the height of the
// level's "Point_Die" marker.
class GameRootCtrl_PixelBall : public GameRootRig {
public:
    // The 0-based level a pass count plays: pass counts 1..53 play levels
    // 1..53, then the levels come round again.
    static int levelIndex(int passCount);
    // Drops the ball onto the UFO, so the win follows.
    static void SkipLevel();

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    void updateSkyBox(const std::string& event_name, const EventData& udata);
    void updateBall(const std::string& event_name, const EventData& udata);
    void addLevelReset(const std::string& event_name, const EventData& udata);
    void ballDie(const std::string& event_name, const EventData& udata);
    void gameRestarte(const std::string& event_name, const EventData& udata);
    void gameWin(const std::string& event_name, const EventData& udata);

    void CreateParticle();
    void initLevel();
    void updatePos();
    // The ball leaves any sprint it was in when the level starts over.
    void restoreBallControl();
    void flyIntoUfo();
    engine::Vec3 restingCameraPos() const override;

    bool created_ = false; // onEnable's one-time set-up has run
};
