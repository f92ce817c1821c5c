#pragma once

#include "bot/BotLevel.h"

class GameRootCtrl_Water;

// The Water mode as the bots see it: GameRootCtrl_Water's level and boat,
// its ball with BallController_Water (whose drags are shaped before they
// roll it), Common_Water, the record's Water entries, and when the Water
// pieces let the ball pass.
class WaterBotLevel : public BotLevel {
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
    engine::Vec2 groundAxes(engine::Vec2 wanted) const override;
    bool clearToGo(const BotPath::Point& marker, bool atEnd) const override;
    int passCount() const override;
    void setPassCount(int pass) const override;
    void setLives(int lives) const override;
    int levelCount() const override;

private:
    GameRootCtrl_Water* root() const;
};
