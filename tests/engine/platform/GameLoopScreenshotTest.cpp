#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// The --screenshot path: the last frame of the run, as a PNG.
TEST(GameLoopScreenshotTest, WritesTheLastFrameAsAPng) {
    Engine engine;
    SdlBackend backend;
    std::string why;
    if (!backend.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    auto* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->setClearFlags(CameraClearFlags::SolidColor);
    struct Fade : Component {
        Camera* camera;
        void update() override {
            float t = static_cast<float>(time().frameCount) / 10.0f;
            camera->setBackgroundColor(Vec4(t, 0.6f, 1 - t, 1));
        }
    };
    engine.scene().createGameObject("Fade")->addComponent<Fade>()->camera = camera;
    const auto path =
        std::filesystem::path(ROLLWAY_GENERATED_ASSETS).parent_path() / "test-output" / "loop.png";
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);

    GameLoop loop(engine, backend);
    loop.setFrameLimit(10);
    loop.setScreenshot(path.string());
    std::string error;
    ASSERT_TRUE(loop.run(error)) << error;
    auto png = Texture::loadFile(path.string());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    // Frame 10's colour, not an earlier one's.
    EXPECT_EQ(png->getPixel(5, 5), (Color32{255, 153, 0, 255}));
}

} // namespace
