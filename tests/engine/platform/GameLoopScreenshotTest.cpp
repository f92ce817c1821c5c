#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "support/TestOutput.h"

using namespace engine;

namespace {

// Frames whose background colour changes every frame, in a real window.
class GameLoopScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!backend.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        auto* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
        camera->setClearFlags(CameraClearFlags::SolidColor);
        engine.scene().createGameObject("Fade")->addComponent<Fade>()->camera = camera;
        std::filesystem::create_directories(outputDir());
    }

    struct Fade : Component {
        Camera* camera;
        void update() override {
            float t = static_cast<float>(time().frameCount) / 10.0f;
            camera->setBackgroundColor(Vec4(t, 0.6f, 1 - t, 1));
        }
    };

    static std::filesystem::path outputDir() { return testOutputDir("game-loop"); }
    static std::string freshPath(const char* name) {
        const auto path = outputDir() / name;
        std::filesystem::remove(path);
        return path.string();
    }

    Engine engine;
    SdlBackend backend;
};

// The --screenshot path: the last frame of the run, as a PNG.
TEST_F(GameLoopScreenshotTest, WritesTheLastFrameAsAPng) {
    const std::string path = freshPath("loop.png");
    GameLoop loop(engine, backend);
    loop.setFrameLimit(10);
    loop.setScreenshot(path);
    std::string error;
    ASSERT_TRUE(loop.run(error)) << error;
    auto png = Texture::loadFile(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    // Frame 10's colour, not an earlier one's.
    EXPECT_EQ(png->getPixel(5, 5), (Color32{255, 153, 0, 255}));
}

// A scripted run asks for the frame it is feeding; later frames and the
// frame limit leave that picture alone.
TEST_F(GameLoopScreenshotTest, CapturesTheFrameTheFeedAsksFor) {
    const std::string early = freshPath("loop-frame4.png");
    const std::string last = freshPath("loop-frame8.png");
    GameLoop loop(engine, backend);
    loop.setFrameLimit(8);
    loop.setScreenshot(last);
    int fed = 0;
    loop.setInputFeed([&](Engine&) {
        if (++fed == 4) loop.captureThisFrame(early);
    });
    std::string error;
    ASSERT_TRUE(loop.run(error)) << error;
    auto frame4 = Texture::loadFile(early);
    auto frame8 = Texture::loadFile(last);
    ASSERT_NE(frame4, nullptr);
    ASSERT_NE(frame8, nullptr);
    EXPECT_EQ(frame4->getPixel(5, 5), (Color32{102, 153, 153, 255}));
    EXPECT_EQ(frame8->getPixel(5, 5), (Color32{204, 153, 51, 255}));
}

// A capture asked for with nowhere to write it stops the run with the reason.
TEST_F(GameLoopScreenshotTest, UnwritableCaptureStopsTheRun) {
    GameLoop loop(engine, backend);
    loop.setFrameLimit(5);
    loop.setInputFeed([&](Engine&) { loop.captureThisFrame("/nonexistent-folder/shot.png"); });
    std::string error;
    EXPECT_FALSE(loop.run(error));
    EXPECT_EQ(loop.framesRun(), 1);
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

} // namespace
