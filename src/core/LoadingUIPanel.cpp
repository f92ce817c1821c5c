#include "core/LoadingUIPanel.h"

#include "core/Common.h"
#include "core/GameMode.h"
#include "core/LevelIndex.h"
#include "core/LoadABMgr.h"
#include "core/LoadMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "objects/BallSkins.h"
#include "sdk/QzAdParame.h"
#include "sdk/QzUtils.h"
#include "ui/PanelOpener.h"
#include "ui/PanelShelf.h"

namespace {

constexpr float kGrowthPerSecond = 500;
// The loaders are first asked once the bar is past this width.
constexpr float kPollFromWidth = 150;
// Parts (objects, components, their fields) built per frame of the levels'
// copies: the bar's frames have time to spare, and what they draw is
// uploaded one picture or mesh a frame once they are built, so they are
// built early: at 60 frames a second, three levels within 60 frames of the
// bar's 115 (the panels' shelf makes the menu in about 10).
constexpr std::size_t kLevelPartsPerFrame = 48;

// Has what a copy of the template draws uploaded ahead (in a window): the
// copy is made outside the scene for that alone and let go of, and what it
// listed stays on the GPU for as long as the template holds it.
void uploadDrawnBy(const std::shared_ptr<const engine::Template>& source) {
    auto* renderer = engine::Engine::current().findSubsystem<engine::Renderer>();
    if (!source || !renderer) return;
    engine::PreparedInstance copy(source);
    copy.build(std::numeric_limits<std::size_t>::max());
    if (copy.root()) renderer->uploadAhead(*copy.root());
}

// Runs when the SDK's server configuration is ready, possibly long after the
// panel is gone, so it holds nothing of it.
void showStartWidgets() {
    engine::Log::info("组件初始化成功：开始展示广告！");

    QzAdParame moreGames;
    moreGames.parent = engine::scene().find("Game_1");
    moreGames.scale = 0.8f;
    moreGames.left = 100;
    moreGames.top = 500;
    QzUtils::showMoreGamesWidget(&moreGames);

    QzAdParame privacy;
    privacy.parent = engine::scene().find("Game_2");
    privacy.right = 0;
    privacy.bottom = 500;
    QzUtils::showPrivacyWidget(&privacy);
}

} // namespace

void LoadingUIPanel::awake() {
    LoadWidth = 0;
    engine::GameObject* bar = engine::scene().find("Loading");
    Loading = bar ? bar->getComponent<engine::RectTransform>() : nullptr;
    LoadWidthMax = 956;
    Loadheight = Loading ? Loading->size().y : 0;
    setBarWidth(0);
    ISgame = true;
    IsoverLoading = false;
}

void LoadingUIPanel::update() {
    const float w = LoadWidth;
    if (ISgame && w > kPollFromWidth) {
        ISgame = false;
        // What the hand-over shows (the menu, the Sky root and levels) is
        // made while the bar fills.
        LoadMgr::Instance().Sky_Prepare(
            skyLevelsShown(PlayerDataMgr::Instance().Gamepass_Sky, Common::Instance().maxLevelNum),
            kLevelPartsPerFrame);
        engine::Engine::current().subsystem<PanelShelf>().expect({{&Game_UIPanel::MainUIPanel, "UIPanel"}});
        // The physics world and its pools, made now rather than by the
        // hand-over's first body.
        engine::PhysicsWorld::current();
        // The hand-over's ball and the SDK's start widgets are made fresh
        // then; what they draw is on the GPU by that time.
        uploadDrawnBy(BallSkins::Sky(PlayerDataMgr::Instance().NowplayerSkin_Sky));
        if (auto* sdk = engine::scene().findObjectOfType<QzUtils>()) {
            uploadDrawnBy(sdk->moreGamesWidgetPrefab);
            uploadDrawnBy(sdk->privacyWidgetPrefab);
        }
    }
    if (w >= LoadWidthMax) {
        LoadWidth = LoadWidthMax;
        IsoverLoading = true;
        // The last step may have overshot; the bar never shows more than full.
        setBarWidth(LoadWidth);
    } else {
        LoadWidth = w + kGrowthPerSecond * engine::time().deltaTime;
        setBarWidth(LoadWidth);
    }
    if (ISgame) return;
    if (LoadABMgr::Instance().IsLoadOver && LoadMgr::Instance().IsLoadOver && IsoverLoading) SkipGame();
}

void LoadingUIPanel::SkipGame() {
    // The loading screen shows once a launch; the panels' catalog keeps its
    // template, and with it the full-screen picture, whose copy on the GPU
    // (2.7 MiB with its mipmaps) need not stay.
    if (auto* image = gameObject().getComponent<engine::Image>(); image && image->hasSprite())
        if (auto* renderer = engine::Engine::current().findSubsystem<engine::Renderer>())
            renderer->releaseTexture(*image->sprite()->texture);
    engine::destroy(&gameObject());

    openPanel(&Game_UIPanel::MainUIPanel, "UIPanel", "MainUIPanel");

    GameMode::SwitchMode(GameMode::Sky);
    QzUtils::registerServerInitEvent(showStartWidgets);
}

void LoadingUIPanel::setBarWidth(float width) {
    if (Loading) Loading->setSize({width, Loadheight});
}
