// The ball skins, pickups and sky boxes drawn for real, one picture per mode
// in the test output folder (ROLLWAY_TEST_OUTPUT, see support/TestOutput.h) for a person to look at,
// with checks that each skin stands out from its sky and that no two sky
// boxes of a mode look alike.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/ShippedGame.h"
#include "support/TestOutput.h"

namespace {

using engine::Vec3;

std::filesystem::path outputDir() { return testOutputDir("content"); }

// Treats two colours as points and gives the straight-line gap between them, so the limits below
// cover all three channels at once. A difference of 24 in each channel gives about 41.6 and 23
// gives about 39.8, on either side of the ball limit of 40.
float distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

struct ModeLook {
    const char* mode;
    // Sky materials are numbered from 0 to skies - 1, so this must match the highest numbered
    // asset the mode is to be tested with.
    int skies;
    const char* coin;
    const char* key; // null: the mode has no keys
};

// googletest finds this by argument lookup and prints the mode's name for the parameter instead of
// its raw bytes.
void PrintTo(const ModeLook& c, std::ostream* os) { *os << c.mode; }

// The window is declared after the engine it opens on, so it is destroyed first, while the engine
// still exists.
class ContentLookTest : public testing::TestWithParam<ModeLook> {
protected:
    void SetUp() override {
        useShippedGame();
        std::string why;
        // A skip raised in SetUp also keeps the test body from running, so a machine without GL
        // reports a skip, not a failure.
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    }

    engine::GameObject* place(const std::string& path, Vec3 at, float yaw = 0) {
        engine::GameObject* made = engine::instantiate(engine::Resources::load<const engine::Template>(path));
        // EXPECT, because the ASSERT macros cannot be used in a function that returns a value. A
        // missing template fails the test, but the rest of the scene is still built and drawn.
        EXPECT_NE(made, nullptr) << path;
        if (made) {
            made->transform().setPosition(at);
            made->transform().setLocalEulerAngles(Vec3(0, yaw, 0));
        }
        return made;
    }

    engine::Engine engine;
    render_test::GlWindow window;
};

TEST_P(ContentLookTest, SkinsStandOutFromTheSkyAndEverySkyIsItsOwn) {
    const ModeLook& look = GetParam();
    const std::string mode = look.mode;

    auto* camera = engine.scene().createGameObject("Camera3D")->addComponent<engine::Camera>();
    camera->gameObject().setTag("MainCamera");
    camera->setFieldOfView(60);
    camera->transform().setPosition(Vec3(0, 1.4f, -6.8f));
    camera->transform().lookAt(Vec3(0, 0.7f, 0));
    auto* light = engine.scene().createGameObject("Sun")->addComponent<engine::Light>();
    light->transform().setLocalEulerAngles(Vec3(50, -30, 0));

    std::vector<Vec3> ballCentres;
    for (int i = 0; i < 5; ++i) {
        // The five balls stand one unit apart, from x = -2 for ball 0 to x = 2 for ball 4.
        const Vec3 at(-2.0f + i, 0.4f, 0);
        place("Balls/" + mode + "_" + std::to_string(i), at, 150);
        ballCentres.push_back(at);
    }
    // The pickups sit higher and farther from the camera than the balls, so they cannot cover the
    // ball centres sampled later.
    place(look.coin, Vec3(-0.6f, 1.45f, 0.8f), 20);
    if (look.key) place(look.key, Vec3(0.6f, 1.45f, 0.8f), -20);

    std::vector<Vec3> skyTops;
    for (int s = 0; s < look.skies; ++s) {
        const std::string skyPath = "Skyboxes/" + mode + "_" + std::to_string(s);
        auto sky = engine::Resources::load<engine::Material>(skyPath);
        // Stopping here matters: the pair check at the end indexes one colour for each sky up to
        // look.skies.
        ASSERT_NE(sky, nullptr) << skyPath;
        // Only the sky changes between shots. The new material has to be in place before the
        // frames that are captured.
        engine::RenderSettings::get().skybox = sky;
        window.frames(engine, 3);
        auto shot = engine.subsystem<engine::Renderer>().captureScreen();
        ASSERT_NE(shot, nullptr);
        // The balls are compared with sky 0 alone, and that shot is the picture saved for the
        // mode.
        if (s == 0) {
            ASSERT_TRUE(shot->savePng((outputDir() / (mode + ".png")).string()));
            for (std::size_t i = 0; i < ballCentres.size(); ++i) {
                const Vec3 onScreen = camera->worldToScreenPoint(ballCentres[i]);
                // The projected centre must lie within the shot before its pixel is read.
                ASSERT_TRUE(render_test::inside(*shot, engine::Vec2(onScreen.x, onScreen.y))) << "ball " << i;
                const Vec3 ball = render_test::rgb(*shot, engine::Vec2(onScreen.x, onScreen.y));
                // The sky is sampled in the ball's own column, four pixels short of the shot's
                // full height.
                const Vec3 sky = render_test::rgb(*shot, engine::Vec2(onScreen.x, shot->height() - 4));
                EXPECT_GT(distance(ball, sky), 40.0f)
                    << "Balls/" << mode << "_" << i << " melts into the sky";
            }
        }
        skyTops.push_back(render_test::rgb(*shot, engine::Vec2(shot->width() / 2, shot->height() - 4)));
    }
    // Starting b at a + 1 compares each pair once and no sky with itself: 4 skies give 6 pairs, 8
    // give 28.
    for (int a = 0; a < look.skies; ++a)
        for (int b = a + 1; b < look.skies; ++b) {
            EXPECT_GT(distance(skyTops[a], skyTops[b]), 12.0f)
                << "Skyboxes/" << mode << "_" << a << " and _" << b << " look alike";
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, ContentLookTest,
                         testing::Values(ModeLook{"Sky", 4, "Pieces/Sky/Coin", "Pieces/Sky/Key"},
                                         ModeLook{"Water", 8, "Pieces/Water/Coin", nullptr},
                                         ModeLook{"Pixel", 5, "Pieces/Pixel/Coin", "Pieces/Pixel/Key"}),
                         [](const auto& info) { return std::string(info.param.mode); });

} // namespace
