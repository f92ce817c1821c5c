#pragma once

#include "bot/BotLevel.h"

class GameRootCtrl_PixelBall;

// The Pixel mode as the bots see it: GameRootCtrl_PixelBall's level and
// its UFO, its ball with BallController_PixelBall, Common_PixelBall and the
// record's Pixel entries.
class PixelBotLevel : public BotLevel {
public:
    const char* pattern() const override;
    bool ready() const override;
    engine::GameObject* level() const override;
    engine::Transform* ball() const override;
    engine::Rigidbody* ballBody() const override;
    float ballRadius() const override;
    engine::Transform* cameraRoot() const override;
    engine::Transform* camera() const override;
    engine::Vec3 goal() const override;
    bool running() const override;
    Steering steering() const override;
    int passCount() const override;
    void setPassCount(int pass) const override;
    void setLives(int lives) const override;
    int levelCount() const override;

private:
    GameRootCtrl_PixelBall* root() const;
};
