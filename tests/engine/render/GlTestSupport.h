#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/TestOutput.h"

namespace render_test {

// Where GL tests leave their pictures.
inline std::filesystem::path outputDir() { return testOutputDir("render"); }

inline engine::Vec3 rgb(const engine::Texture& t, engine::Vec2 p) {
    engine::Color32 c = t.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return {c.r, c.g, c.b};
}

inline bool inside(const engine::Texture& t, engine::Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(t.width()) &&
           p.y < static_cast<float>(t.height());
}

inline float luminance(engine::Vec3 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

// A real window with GL for one engine; tests skip when this machine has no
// display or no GL. Declare it after the engine so it closes first.
class GlWindow {
public:
    bool open(engine::Engine& engine, std::string& why) { return backend.open(engine, why); }
    // Runs frames as the game loop does, without waiting for real time.
    void frames(engine::Engine& engine, int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            backend.pollEvents(engine);
            engine.runFrame(dt);
            if (i + 1 < count) backend.present();
        }
    }
    engine::SdlBackend backend;
};

// An engine drawing in a real window, and its GL device; skips where the
// window cannot open.
template <class Base = testing::Test> class GlDeviceTest : public Base {
protected:
    void SetUp() override {
        std::string why;
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        device = dynamic_cast<engine::GlRenderDevice*>(&engine::Renderer::get().device());
        ASSERT_NE(device, nullptr);
    }

    engine::Engine engine;
    GlWindow window;
    engine::GlRenderDevice* device = nullptr;
};

} // namespace render_test
