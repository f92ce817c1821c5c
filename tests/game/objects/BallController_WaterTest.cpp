#include <cmath>

#include "core/CollisionName_Water.h"
#include "game/level/WaterFixture.h"

namespace {

using engine::Vec3;

// Counts the physics steps of the object it sits on.
class StepCounter : public engine::Component {
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

class BallController_WaterTest : public WaterTest {
protected:
    // A run with the ball high over the sea, clear of everything.
    void airborneRun() {
        makeRoot();
        startRun();
        seconds(0.6f); // the ball's start-up
        body()->setUseGravity(false);
        body()->setPosition(ball()->position() + Vec3(0, 30, 0));
        ctrl->CameraRoot->setPosition(body()->position());
        ctrl->CameraRoot->setRotation(engine::math::euler(0, 0, 0));
    }
};

TEST_F(BallController_WaterTest, SteeringRunsOncePerPhysicsStep) {
    airborneRun();
    auto* counter = ball()->gameObject().addComponent<StepCounter>();
    const float dt = engine.time().fixedDeltaTime;
    for (int i = 0; i < 3; ++i) frame([](engine::Input& input) { input.setMouseButton(0, true); });
    ASSERT_GT(counter->steps, 0);
    EXPECT_NEAR(ballController()->addIncrement, std::min(1.0f, counter->steps * 10 * dt), 1e-5f);
}

TEST_F(BallController_WaterTest, TheHeadingErrorIsDoubledAndTurnsTheCameraTwiceAsFar) {
    airborneRun();
    const float rad = 30 * 3.14159265f / 180;
    body()->setVelocity(Vec3(std::sin(rad), 0, std::cos(rad)) * 5.0f);
    auto* counter = ball()->gameObject().addComponent<StepCounter>();
    while (counter->steps == 0) frame();
    ASSERT_EQ(counter->steps, 1);
    EXPECT_NEAR(std::abs(ballController()->angle), 60, 0.5f);
    // One step turns the camera by speed x dt x 60 x 0.2 degrees, toward the travel.
    const float yaw = ctrl->CameraRoot->eulerAngles().y;
    EXPECT_NEAR(yaw, 5 * engine.time().fixedDeltaTime * 60 * 0.2f, 0.05f);
}

TEST_F(BallController_WaterTest, ADeathInASprintRespawnsABallThatNoLongerSprints) {
    makeRoot();
    startRun();
    seconds(0.6f);
    BallController_Water& c = *ballController();
    c.SprintBool = false;
    c.SpinBool = false;
    body()->setUseGravity(false);
    // Over open water: the sprint's press takes the ball down into the sea.
    body()->setPosition(ball()->position() + Vec3(30, 0, 0));
    int deaths = 0;
    struct Heard {
        int* n;
        void on(const std::string&, const EventData&) { ++*n; }
    } heard{&deaths};
    EventMgr::Instance().AddListener(EventName_Water::ballDie, event_handler(&heard, &Heard::on));
    for (int i = 0; i < 120 && deaths == 0; ++i) frame();
    EventMgr::Instance().RemoveListener(EventName_Water::ballDie, event_handler(&heard, &Heard::on));
    ASSERT_EQ(deaths, 1);
    seconds(1.6f); // the sinking
    EXPECT_TRUE(Common_Water::Instance().isGame);
    EXPECT_TRUE(c.SprintBool);
    EXPECT_TRUE(c.SpinBool);
    EXPECT_TRUE(body()->useGravity());
}

} // namespace
