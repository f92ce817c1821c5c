/*
 * Shows the ad manager's banner, interstitial and icon on a Canvas and checks the objects that
 * appear there, their positions, their buttons and the lines logged. SetUp makes the canvas before
 * it instantiates the QzCommon template, which leaves the facade initialised; from then on the
 * tests go through the static members of QzUtils. A test shows an ad, finds its object by the
 * clone's name, presses buttons through onClick, and runs a frame before it checks that the object
 * is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
// Button.h needs Graphic complete before it.
#include "engine/ui/Graphic.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/QzUtils.h"
#include "sdk/SdkComponents.h"
#include "sdk/support/SdkTest.h"

namespace {

// The development agent's placeholders, from the shipped templates, with
// the facade made from a template as the first scene makes it.
class QzPlaceholderTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        registerSdkComponents(engine::ComponentRegistry::instance());
        // The roots must be set before the load below, which asks for QzCommon by name alone.
        engine::Resources::setRoots({ROLLWAY_TEST_DATA "/sdk", ROLLWAY_SOURCE_ASSETS});
        PlatUtils::select(false, true);
        canvas = engine().scene().createGameObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::instantiate(engine::Resources::load<engine::Template>("QzCommon"));
        // Holds without a single frame run, so start-up finishes inside instantiate. If it fails,
        // gtest skips the test body, which relies on adManager.
        ASSERT_TRUE(QzUtils::commonIsInit);
        log.clear();
    }

    // Searches direct children only and passes over an object already marked for destruction. The
    // result is null when no live one is left.
    engine::GameObject* placeholder(const std::string& name) {
        for (engine::Transform* child : canvas->transform().children())
            if (child->gameObject().name() == name && !child->gameObject().isDestroying())
                return &child->gameObject();
        return nullptr;
    }
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    void click(engine::GameObject& placeholder, const char* button) {
        engine::Transform* part = placeholder.transform().find(button);
        ASSERT_NE(part, nullptr) << button;
        part->gameObject().getComponent<engine::Button>()->onClick.invoke();
    }

    engine::GameObject* canvas = nullptr;
};

TEST_F(QzPlaceholderTest, TheBannerSitsUnderTheCanvasWithItsThreeButtons) {
    QzUtils::adManager->showBannerAd(1);
    engine::GameObject* banner = placeholder("NativeBanner(Clone)");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->transform().localPosition().y, -860);
    for (const char* name : {"BtnClose", "BtnDownLoad", "BtnHideDownLoad"})
        EXPECT_NE(banner->transform().find(name), nullptr) << name;
    EXPECT_TRUE(log.contains("[QzCommon]:[createNativeBanner]"));
    EXPECT_TRUE(log.contains("1"));

    click(*banner, "BtnDownLoad");
    click(*banner, "BtnHideDownLoad");
    EXPECT_TRUE(log.contains("NativeBanner btnName >>>BtnDownLoad"));
    // Both download buttons log this same line, hence one count for each of the two clicks.
    EXPECT_EQ(log.count("[QzCommon]:点击了原生Banner广告"), 2);
    click(*banner, "BtnClose");
    runFrames(1, 0.02f);
    EXPECT_EQ(placeholder("NativeBanner(Clone)"), nullptr);
}

TEST_F(QzPlaceholderTest, ANewBannerReplacesTheOldOneAndHidingRemovesIt) {
    QzUtils::adManager->showBannerAd(1);
    QzUtils::adManager->showBannerAd(1);
    runFrames(1, 0.02f);
    // Counts by name without the isDestroying check that placeholder() makes, so the frame above
    // has to run first for the replaced banner to leave the child list.
    int banners = 0;
    for (engine::Transform* child : canvas->transform().children())
        banners += child->gameObject().name() == "NativeBanner(Clone)";
    EXPECT_EQ(banners, 1);
    QzUtils::adManager->hideBannerAd();
    runFrames(1, 0.02f);
    EXPECT_EQ(placeholder("NativeBanner(Clone)"), nullptr);
}

TEST_F(QzPlaceholderTest, TheInterstitialIsCentredAndOnlyItsCloseButtonRemovesIt) {
    QzUtils::adManager->showIntersititialAd(2);
    engine::GameObject* interstitial = placeholder("NativeIntersitial(Clone)");
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(interstitial->transform().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(interstitial->transform().localScale().x, 1) << "a 540 px portrait screen";
    click(*interstitial, "BtnHideDownLoad");
    EXPECT_TRUE(log.contains("[QzCommon]:NativeIntersititialAd btnName >>>BtnHideDownLoad"));
    EXPECT_TRUE(log.contains("[QzCommon]:点击了原生插屏广告"));
    click(*interstitial, "BtnClose");
    runFrames(1, 0.02f);
    EXPECT_EQ(placeholder("NativeIntersitial(Clone)"), nullptr);
}

TEST_F(QzPlaceholderTest, TheIconIsPlacedByItsRecord) {
    QzAdParame p(nullptr, 20, 40, -1, -1);
    QzUtils::adManager->showNativeIconAd(p);
    engine::GameObject* icon = placeholder("NativeIcon(Clone)");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 size = canvas->getComponent<engine::Canvas>()->size();
    // Positions are measured from the canvas centre, so the left edge is at -size.x / 2. With a
    // width of 540, the record's left of 20 gives 20 + 100 - 270 = -150.
    EXPECT_FLOAT_EQ(centreInParent(*icon, size).x, 20 + 100 - size.x / 2);
    // Y grows upward, so the record's top of 40 is subtracted from the upper edge: with a height
    // of 960, 480 - 100 - 40 = 340.
    EXPECT_FLOAT_EQ(centreInParent(*icon, size).y, size.y / 2 - 100 - 40);
    click(*icon, "BtnDownLoad");
    EXPECT_TRUE(log.contains("NativeIcon btnName >>>BtnDownLoad"));
    EXPECT_TRUE(log.contains("[QzCommon]:点击了原生悬浮ICON广告"));
    QzUtils::adManager->hideNativeIcon();
    runFrames(1, 0.02f);
    EXPECT_EQ(placeholder("NativeIcon(Clone)"), nullptr);
}

TEST_F(QzPlaceholderTest, WithoutTemplatesNothingIsDrawn) {
    // Only the two references are dropped; the manager stays up, so each call below has to notice
    // the empty one and log it.
    QzUtils::instance->nativeBannerPrefab.reset();
    QzUtils::instance->nativeIntersitialPrefab.reset();
    QzUtils::adManager->showBannerAd(1);
    QzUtils::adManager->showIntersititialAd(2);
    EXPECT_TRUE(log.contains("[QzCommon]:原生Banner预制体不存在！"));
    EXPECT_TRUE(log.contains("[QzCommon]:原生插屏预制体不存在！"));
    EXPECT_TRUE(canvas->transform().children().empty());
}

} // namespace
