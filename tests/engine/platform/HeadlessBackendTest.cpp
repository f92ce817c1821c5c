/*
 * Drives the engine through GameLoop with a backend that has no window, and checks timing, input
 * order, screenshots and the ways a run ends. The backend must be opened on the engine before the
 * loop runs. The input feed is called ahead of each frame's update and sees the count of frames
 * already finished, so its first call sees 0.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

TEST(HeadlessBackendTest, RunsFixedSixtiethsWithAFrameBuiltButNotDrawn) {
    Engine engine;
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.open(engine, error));
    auto device = backend.openAudioDevice(engine);
    EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(device.get()), nullptr);
    engine.subsystem<Audio>().setDevice(std::move(device));
    ASSERT_NE(engine.findSubsystem<Renderer>(), nullptr);
    EXPECT_FALSE(engine.subsystem<Renderer>().hasGraphics());

    GameLoop loop(engine, backend);
    loop.setFrameLimit(600);
    ASSERT_TRUE(loop.run(error)) << error;
    EXPECT_EQ(loop.framesRun(), 600);
    EXPECT_EQ(engine.time().frameCount, 600);
    // 600 frames of 1/60 s make 10 s of engine time, however fast the test itself runs. The fixed
    // clock below advances in its own step size and gets a looser tolerance.
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 10.0, 1e-6);
    EXPECT_NEAR(engine.time().fixedTime, 10.0, 1e-3);
}

TEST(HeadlessBackendTest, ScriptedInputReachesTheFrameAfterThePlatformsEvents) {
    Engine engine;
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.open(engine, error));
    GameLoop loop(engine, backend);
    loop.setFrameLimit(3);
    std::vector<bool> downs;
    loop.setInputFeed([&](Engine& e) {
        // A count of 1 means the second frame is about to run. The press therefore shows as down
        // in the second update, and no longer in the third, where the button is merely held.
        if (e.time().frameCount == 1) e.input().setMouseButton(0, true);
    });
    struct Watcher : Component {
        std::vector<bool>* out;
        void update() override { out->push_back(input().getMouseButtonDown(0)); }
    };
    engine.scene().createGameObject("Watcher")->addComponent<Watcher>()->out = &downs;
    ASSERT_TRUE(loop.run(error));
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

TEST(HeadlessBackendTest, AScreenshotWithoutAWindowIsAnError) {
    Engine engine;
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.open(engine, error));
    GameLoop loop(engine, backend);
    loop.setFrameLimit(2);
    loop.setScreenshot("/tmp/never.png");
    EXPECT_FALSE(loop.run(error));
    EXPECT_NE(error.find("without a window"), std::string::npos);
}

TEST(HeadlessBackendTest, TheLoopEndsWhenQuitIsAsked) {
    Engine engine;
    HeadlessBackend backend;
    std::string error;
    ASSERT_TRUE(backend.open(engine, error));
    GameLoop loop(engine, backend);
    loop.setInputFeed([](Engine& e) {
        // The request comes while the fifth frame is being fed, and that frame still completes, so
        // five frames are counted and not four. No frame limit is set, so the request alone ends
        // the loop.
        if (e.time().frameCount == 4) e.app().quitRequested = true;
    });
    ASSERT_TRUE(loop.run(error));
    EXPECT_EQ(loop.framesRun(), 5);
}

} // namespace

TEST(HeadlessBackendSignals, InterruptAndTerminateEndTheRunAtTheNextFrame) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        engine::Engine engine;
        engine::HeadlessBackend backend;
        std::string error;
        ASSERT_TRUE(backend.open(engine, error));
        // Polling before the signal shows that the flag starts out false, which in the second
        // round also proves that the earlier SIGINT was not carried over into the new engine.
        backend.pollEvents(engine);
        EXPECT_FALSE(engine.app().quitRequested);
        // The handler runs before raise returns. It has to be installed by now, as the default
        // action of either signal would end the test process.
        std::raise(signal);
        backend.pollEvents(engine);
        EXPECT_TRUE(engine.app().quitRequested);
    }
}
