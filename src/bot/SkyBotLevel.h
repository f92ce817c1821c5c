#pragma once

#include "bot/BotLevel.h"

class GameRootCtrl;

// The Sky mode as the bots see it: GameRootCtrl's current level and goal,
// its ball with BallController, Common and the record's Sky entries.
class SkyBotLevel : public BotLevel {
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
    GameRootCtrl* root() const;
};
