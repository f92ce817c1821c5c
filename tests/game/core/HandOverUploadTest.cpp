// The start-up hand-over in a real window: the main menu and the Sky levels
// it first shows are built, and what they draw copied onto the GPU, while the
// loading bar fills, so that the frame that shows them uploads none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/UploadList.h"
#include "sdk/PlatUtils.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace {

template <class T> bool uploaded(const std::vector<const T*>& uploads, const std::weak_ptr<T>& asset) {
    return std::find(uploads.begin(), uploads.end(), asset.lock().get()) != uploads.end();
}

class HandOverUploadTest : public testing::Test {
protected:
    void SetUp() override {
        useShippedGame();
        PlatUtils::select(false, true); // the SDK answers its log-in at once
        engine.app().dataDir = data.path().string();
        std::string why;
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        device = dynamic_cast<engine::GlRenderDevice*>(&engine::Renderer::get().device());
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override { PlatUtils::select(false, false); }

    TempDir data;
    engine::Engine engine;
    render_test::GlWindow window;
    engine::GlRenderDevice* device = nullptr;
};

TEST_F(HandOverUploadTest, TheFrameThatShowsTheMenuAndTheLevelsUploadsNoneOfThem) {
    PlayerDataMgr::Instance();
    engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main"));
    for (int frame = 0; frame < 600 && GameTaye::GamePattern != GameMode::Sky; ++frame) {
        window.frames(engine, 1);
        window.backend.present();
    }
    ASSERT_EQ(GameTaye::GamePattern, GameMode::Sky);

    engine::GameObject* menu = engine.scene().find("MainUIPanel(Clone)");
    ASSERT_NE(menu, nullptr);
    engine::GameObject* root = GameTaye::GameRoot.get();
    engine::Transform* levels = root ? root->transform().find("LevelRoot") : nullptr;
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->childCount(), 2); // this level and the next
    engine::UploadList shown;
    shown.addDrawnBy(*menu);
    for (engine::Transform* level : levels->children()) shown.addDrawnBy(level->gameObject());
    ASSERT_FALSE(shown.textures().empty());
    ASSERT_FALSE(shown.meshes().empty());

    const auto& uploads = device->uploadsDrawingLastFrame();
    for (const auto& texture : shown.textures())
        EXPECT_FALSE(uploaded(uploads.textures, texture)) << texture.lock()->name;
    for (const auto& mesh : shown.meshes()) EXPECT_FALSE(uploaded(uploads.meshes, mesh)) << mesh.lock()->name;
}

} // namespace
