// The follow camera at its resting offset over the shipped Sky tracks: when
// the rig swings round (a bend taken along its outer wall, a roll across)
// and the camera ends up beside or behind the ball, its view of the ball
// does not pass through a wall or the track even before the camera is
// pulled in front of the wall.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/ShippedGame.h"
#include "support/TempDir.h"

#include "bot/BotMarker.h"
#include "core/CollisionName.h"
#include "core/Common_PixelBall.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

struct ViewCase {
    const char* name;
    int level;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class SkyCameraViewTest : public testing::TestWithParam<ViewCase> {
protected:
    SkyCameraViewTest() {
        useShippedGame();
        engine.app().dataDir = dir.path().string();
    }
    engine::GameObject* instance(const std::string& path) {
        auto source = engine::Resources::load<const engine::Template>(path);
        EXPECT_NE(source, nullptr) << path;
        return source ? engine::instantiate(source) : nullptr;
    }

    TempDir dir;
    engine::Engine engine;
};

TEST_P(SkyCameraViewTest, SwungRoundTheCameraStillSeesTheBallOverTheWalls) {
    engine::GameObject* level = instance("my_levels/my_sky_levels/skyLevel_" + std::to_string(GetParam().level));
    engine::GameObject* ball = instance("Templates/SkyBall");
    ASSERT_TRUE(level && ball);
    ball->getComponent<engine::Rigidbody>()->setIsKinematic(true);
    engine::Transform* line = level->transform().find("BotPath");
    ASSERT_NE(line, nullptr);

    const Vec3 offset = Common_PixelBall::Instance().cameraStartPos;
    int views = 0, blocked = 0;
    std::string hidden;
    // The walled stretches are where the bot's line asks for its walled speed.
    for (engine::Transform* marker : line->children()) {
        auto* m = marker->gameObject().getComponent<BotMarker>();
        if (!m || m->action != "roll" || m->speed < 13) continue;
        ball->transform().setPosition(marker->position());
        engine.runFrame(0.02f); // the ball's collider moves in the physics step
        Vec3 ahead = marker->forward();
        ahead.y = 0;
        const float heading = glm::degrees(std::atan2(ahead.x, ahead.z));
        for (float swing : {90.0f, -90.0f, 180.0f}) {
            const Vec3 camera = marker->position() + math::euler(0, heading + swing, 0) * offset;
            // The upper half of the ball is enough to keep it in sight.
            const Vec3 toBall = marker->position() + Vec3(0, 0.3f, 0) - camera;
            const auto hit = engine::PhysicsWorld::current().raycast(camera, math::normalized(toBall),
                                                                    math::magnitude(toBall));
            ASSERT_TRUE(hit.has_value());
            const engine::GameObject& seen = hit->collider->gameObject();
            if (seen.compareTag(CollisionName::wall) || seen.compareTag(CollisionName::path))
                hidden += "\n  " + marker->gameObject().name() + " swung " + std::to_string(int(swing)) +
                          " degrees: the view meets \"" + seen.name() + "\"";
            blocked += seen.compareTag(CollisionName::wall) || seen.compareTag(CollisionName::path);
            ++views;
        }
    }
    ASSERT_GT(views, 30);
    // A few views in the middle of bends still graze a wall's top; the old
    // low camera lost the ball behind the walls in about a quarter of them.
    EXPECT_LE(blocked, views / 50) << blocked << " of " << views << " views hidden:" << hidden;
}

// A wide early track and narrower later ones.
INSTANTIATE_TEST_SUITE_P(Levels, SkyCameraViewTest,
                         testing::Values(ViewCase{"Level2", 2}, ViewCase{"Level30", 30}, ViewCase{"Level50", 50}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
