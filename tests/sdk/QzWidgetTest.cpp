/*
 * Checks where the SDK puts its widgets, when it agrees to show them, and what a click on them
 * leads to. The placement tests call QzUtils::setNodeTransform directly and compare centres
 * measured from the parent's centre, y upwards. The show and hide tests start the facade with a
 * small configuration, give it templates holding only a name, then count clones in the scene and
 * look for exact log lines. The click tests put a widget component beside a button and invoke that
 * button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/QzUtils.h"
#include "sdk/SdkWidgets.h"
#include "sdk/support/SdkTest.h"

namespace {

engine::GameObject* makeRect(engine::Scene& scene, const char* name, engine::Vec2 size) {
    engine::GameObject* object = scene.createGameObject(name);
    object->addComponent<engine::RectTransform>()->setSizeDelta(size);
    return object;
}

class QzPlacementTest : public SdkTest {
protected:
    // How the centre moves with the parent's half width: with the left edge
    // (-1) when left is set, else with the right edge (+1), else not at all;
    // negated for top and bottom.
    static float edgeSign(float first, float second) { return first >= 0 ? -1.0f : second >= 0 ? 1.0f : 0.0f; }
};

// A 100 x 50 widget in a 400 x 800 parent.
TEST_F(QzPlacementTest, EdgesChooseTheFirstOfLeftOrRightAndOfTopOrBottom) {
    // A negative distance means the edge is not set, while 0 is a real distance, as the right edge
    // in the third case shows. The expected centre is measured from the parent's centre: a left
    // distance of 100 gives 100 + 50 - 200 = -50, and a top distance of 30 gives 400 - 25 - 30 =
    // 345. Scaling shrinks the half size but not the distance, so at 0.8 the half width is 40 and
    // x is 100 + 40 - 200 = -60.
    struct Case {
        const char* name;
        float left, top, right, bottom, scale;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {"left and right: left wins", 100, -1, 20, -1, 1, {100 + 50 - 200, 0}},
        {"top and bottom: top wins", -1, 30, -1, 500, 1, {0, 400 - 25 - 30}},
        {"right and bottom", -1, -1, 0, 500, 1, {200 - 50, -(400 - 25 - 500)}},
        {"none: the centre", -1, -1, -1, -1, 1, {0, 0}},
        {"scaled", 100, 500, -1, -1, 0.8f, {100 + 40 - 200, 400 - 20 - 500}},
    };
    engine::GameObject* parent = makeRect(engine().scene(), "Game_1", {400, 800});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* widget = makeRect(engine().scene(), "widget", {100, 50});
        QzAdParame p(parent, c.left, c.top, c.right, c.bottom, c.scale);
        QzUtils::setNodeTransform(*widget, p);
        EXPECT_EQ(widget->transform().parent(), &parent->transform());
        EXPECT_FLOAT_EQ(centreInParent(*widget, {400, 800}).x, c.expected.x);
        EXPECT_FLOAT_EQ(centreInParent(*widget, {400, 800}).y, c.expected.y);
        EXPECT_FLOAT_EQ(widget->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(widget->transform().localScale().z, c.scale);
        // The parent turned landscape: the same distances to the same edges.
        parent->getComponent<engine::RectTransform>()->setSizeDelta({800, 400});
        // Half the change in parent size is (200, -200). For a widget held at left 100 the sign is
        // -1, so x goes from -50 to -250, which is 100 + 50 - 400. For top 30 the negated sign is
        // +1, so y goes from 345 to 145, which is 200 - 25 - 30.
        const engine::Vec2 moved = c.expected + (engine::Vec2(800, 400) - engine::Vec2(400, 800)) *
                                                    engine::Vec2(edgeSign(c.left, c.right), -edgeSign(c.top, c.bottom)) *
                                                    0.5f;
        EXPECT_FLOAT_EQ(centreInParent(*widget, {800, 400}).x, moved.x);
        EXPECT_FLOAT_EQ(centreInParent(*widget, {800, 400}).y, moved.y);
        // The cases share one parent, so it must be portrait again before the next widget is
        // placed and measured.
        parent->getComponent<engine::RectTransform>()->setSizeDelta({400, 800});
    }
}

TEST_F(QzPlacementTest, WithoutAParentTheCanvasIsUsedAndTheRecordSaysSo) {
    engine::GameObject* canvas = engine().scene().createGameObject("Canvas");
    auto* c = canvas->addComponent<engine::Canvas>();
    engine::GameObject* widget = makeRect(engine().scene(), "widget", {100, 50});
    QzAdParame p(nullptr, 0, 0, -1, -1);
    QzUtils::setNodeTransform(*widget, p);
    // The call writes the canvas it chose back into the caller's record, so the record is both
    // input and output here.
    EXPECT_EQ(p.parent.get(), canvas);
    EXPECT_EQ(widget->transform().parent(), &canvas->transform());
    // The expected centre is worked out from the canvas's own size, so the test does not depend on
    // a particular screen. With both distances 0 the widget's corner meets the canvas's top left
    // corner.
    const engine::Vec2 size = c->size();
    EXPECT_FLOAT_EQ(centreInParent(*widget, size).x, 50 - size.x / 2);
    EXPECT_FLOAT_EQ(centreInParent(*widget, size).y, size.y / 2 - 25);
}

class QzWidgetTest : public SdkTest {
protected:
    // Platform and configuration have to be in place before the facade starts. The templates are
    // set on the facade once it exists, and the log is cleared last, so that checks see only what
    // the test itself caused.
    void start(Json config) {
        PlatUtils::select(false, true);
        writeConfig(config);
        QzUtils* facade = startFacade();
        engine::TemplateObject root;
        root.name = "MoreGameWidget";
        facade->moreGamesWidgetPrefab = std::make_shared<engine::Template>("QzConfig/MoreGameWidget", root);
        root.name = "PrivacyWidget";
        facade->privacyWidgetPrefab = std::make_shared<engine::Template>("QzConfig/PrivacyWidget", root);
        parent = makeRect(engine().scene(), "Game_1", {400, 800});
        log.clear();
    }
    // Runs a frame before counting, so it changes the scene as well as reading it. The whole scene
    // is searched, not just the parent's children, and the name must match exactly, including
    // "(Clone)".
    int count(const std::string& name) {
        runFrames(1, 0.02f); // replaced widgets go at the end of the frame
        int n = 0;
        for (const auto& object : engine().scene().objects()) n += object->name() == name;
        return n;
    }
    engine::GameObject* parent = nullptr;
};

TEST_F(QzWidgetTest, ShowingTwiceLeavesOnePlacedByTheSecondRecord) {
    start({{"is_more_game", true}});
    QzAdParame first(parent, 0, 0, -1, -1);
    QzAdParame second(parent, -1, -1, 10, 10);
    QzUtils::showMoreGamesWidget(&first);
    QzUtils::showMoreGamesWidget(&second);
    // This must come before the childCount() check, because the frame it runs is what removes the
    // first clone.
    ASSERT_EQ(count("MoreGameWidget(Clone)"), 1);
    ASSERT_EQ(parent->transform().childCount(), 1);
    engine::GameObject* widget = &parent->transform().child(0)->gameObject();
    EXPECT_EQ(widget->name(), "MoreGameWidget(Clone)");
    // The template has no size of its own, so no half width or height enters: x is 200 - 10 = 190
    // and y is -(400 - 10) = -390.
    EXPECT_FLOAT_EQ(centreInParent(*widget, {400, 800}).x, 200 - 10);
    EXPECT_FLOAT_EQ(centreInParent(*widget, {400, 800}).y, -(400 - 10));
    // The whole line is compared, double space included. Location and scale were not passed to the
    // record and appear as 0 and 1.
    EXPECT_TRUE(log.contains("[QzCommon]:showMoreGamesWidget #adParame=adParame: #location=0  #parent=Game_1 "
                             "#left=-1 #top=-1 #right=10 #bottom=10 #scale=1"));
    QzUtils::hideMoreGamesWidget();
    EXPECT_EQ(count("MoreGameWidget(Clone)"), 0);
    EXPECT_TRUE(log.contains("[QzCommon]:warn:隐藏更多游戏挂件！"));
}

TEST_F(QzWidgetTest, AbsentSwitchRefusesTheWidget) {
    // An empty object leaves both switches out, and a missing switch counts as off.
    start(Json::object());
    QzAdParame p(parent, 0, 0, -1, -1);
    QzUtils::showMoreGamesWidget(&p);
    QzUtils::showPrivacyWidget(&p);
    EXPECT_EQ(count("MoreGameWidget(Clone)"), 0);
    EXPECT_EQ(count("PrivacyWidget(Clone)"), 0);
    EXPECT_TRUE(log.contains("[QzCommon]:warn:更多游戏挂件组件不显示！"));
    EXPECT_TRUE(log.contains("[QzCommon]:warn:用户协议挂件组件不显示！"));
}

TEST_F(QzWidgetTest, PrivacyWidgetShowsAndHides) {
    // The switch is given as the string "true" here, while the other tests use a JSON boolean;
    // both forms turn a widget on.
    start({{"is_privacy", "true"}});
    QzAdParame p(parent, -1, -1, 0, 500);
    QzUtils::showPrivacyWidget(&p);
    EXPECT_EQ(count("PrivacyWidget(Clone)"), 1);
    QzUtils::hidePrivacyWidget();
    EXPECT_EQ(count("PrivacyWidget(Clone)"), 0);
    EXPECT_TRUE(log.contains("[QzCommon]:隐藏隐私协议挂件！"));
}

TEST_F(QzWidgetTest, NoRecordOrNoTemplateIsLoggedAndCreatesNothing) {
    start({{"is_more_game", true}});
    QzUtils::showMoreGamesWidget(nullptr);
    EXPECT_TRUE(log.contains("[QzCommon]:showMoreGamesWidget #adParame=null"));
    EXPECT_TRUE(log.contains("[QzCommon]:erro , 传入节点的参数异常"));
    QzUtils::instance->moreGamesWidgetPrefab.reset();
    // The record is valid this time, so only the missing template can stop the widget.
    QzAdParame p(parent, 0, 0, -1, -1);
    QzUtils::showMoreGamesWidget(&p);
    EXPECT_TRUE(log.contains("[QzCommon]:erro , 更多游戏挂件预制体不存在！"));
    EXPECT_EQ(count("MoreGameWidget(Clone)"), 0);
}

// start() is left out on purpose, so no facade exists. The record is not null, which keeps this
// apart from the missing record case.
TEST_F(QzWidgetTest, BeforeInitialisationWidgetsAreRefused) {
    PlatUtils::select(false, true);
    QzAdParame p;
    QzUtils::showMoreGamesWidget(&p);
    EXPECT_TRUE(log.contains("[QzCommon]:组件未初始化成功！"));
    EXPECT_EQ(count("MoreGameWidget(Clone)"), 0);
}

} // namespace

namespace {

struct WidgetClick {
    const char* name;
    void (*addHandler)(engine::GameObject&);
    // The log line expected after a click, without the "[QzCommon]:" prefix that the test adds.
    const char* toolLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// WidgetClick. Without it a failing case would be printed as raw bytes.
void PrintTo(const WidgetClick& c, std::ostream* os) { *os << c.name; }

class WidgetClickTest : public SdkTest, public testing::WithParamInterface<WidgetClick> {};

TEST_P(WidgetClickTest, AClickOnTheWidgetsButtonGoesToThePlatformTool) {
    PlatUtils::select(false, true);
    writeConfig(Json::object());
    startFacade();
    engine::GameObject* widget = engine().scene().createGameObject(GetParam().name);
    auto* button = widget->addComponent<engine::Button>();
    GetParam().addHandler(*widget);
    log.clear();
    button->onClick.invoke();
    EXPECT_TRUE(log.contains(std::string("[QzCommon]:") + GetParam().toolLine));

    // Without a platform tool (the SDK not started) a click does nothing.
    QzUtils::qzTool.reset();
    // Cleared again, or the line from the first click would make the check below fail.
    log.clear();
    button->onClick.invoke();
    EXPECT_FALSE(log.contains(std::string("[QzCommon]:") + GetParam().toolLine));
}

// The name of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetClickTest,
    testing::Values(
        WidgetClick{"MoreGames", [](engine::GameObject& o) { o.addComponent<MoreGameWidget>(); }, "点击了更多游戏挂件"},
        WidgetClick{"Privacy", [](engine::GameObject& o) { o.addComponent<PrivacyWidget>(); }, "点击了隐私协议挂件"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
