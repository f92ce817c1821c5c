/*
 * Checks what single shaders put on the screen by changing a material's values between frames and
 * reading pixels back. The fixture opens a window and places a camera before a black background;
 * wall adds a box to look at, frame renders and captures, and coverage measures how much of the
 * wall is left. Materials stay shared between test and scene, so a value set on one shows in the
 * next frame. The tests cover dissolving, blending, both kinds of sky, the flowing light and UI
 * masking.
 */
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using render_test::rgb;

namespace {

class RenderShadersTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The skip returns from SetUp, so camera stays null, but the test body does not run then
        // either.
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
        camera->transform().setPosition(Vec3(0, 0, -6));
        camera->setClearFlags(CameraClearFlags::SolidColor);
        // Black is what coverage takes for background, so a test that changes this colour cannot
        // use coverage.
        camera->setBackgroundColor(Vec4(0, 0, 0, 1));
    }

    // A 3 x 3 face towards the camera.
    std::shared_ptr<Material> wall(const char* shader, Vec4 color) {
        GameObject* go = engine.scene().createGameObject("Wall");
        // The box reaches 0.5 each way before scaling, so the face runs from -1.5 to 1.5 and lies
        // at z = -0.25, the depth that coverage projects.
        go->transform().setLocalScale(Vec3(3, 3, 0.5f));
        go->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::named("box"));
        auto m = std::make_shared<Material>(shader);
        m->color = color;
        go->addComponent<MeshRenderer>()->setSharedMaterial(m);
        // Returned so that the test can change the material the renderer is using.
        return m;
    }

    // Share of a grid of pixels inside the wall's picture that are not the
    // background.
    float coverage(const Texture& shot) {
        // Staying at 1.2 of the face's 1.5 keeps the wall's edges out of the grid, so a whole wall
        // gives exactly 1. The area must cover at least one pixel, or the division below has a
        // total of 0.
        Vec3 lo = camera->worldToScreenPoint(Vec3(-1.2f, -1.2f, -0.25f));
        Vec3 hi = camera->worldToScreenPoint(Vec3(1.2f, 1.2f, -0.25f));
        int hits = 0, total = 0;
        for (float y = lo.y; y < hi.y; y += 3)
            for (float x = lo.x; x < hi.x; x += 3) {
                ++total;
                if (rgb(shot, Vec2(x, y)) != Vec3(0)) ++hits;
            }
        return static_cast<float>(hits) / static_cast<float>(total);
    }

    // Runs one frame and then captures it, so changes made just before the call are in the
    // picture.
    std::shared_ptr<Texture> frame() {
        window.frames(engine, 1);
        return engine.subsystem<Renderer>().captureScreen();
    }

    Engine engine;
    render_test::GlWindow window;
    Camera* camera = nullptr;
};

TEST_F(RenderShadersTest, DissolveClipEatsTheObjectAway) {
    auto m = wall("Custom/dfs", Vec4(0.9f, 0.9f, 0.9f, 1));
    EXPECT_FLOAT_EQ(coverage(*frame()), 1.0f);
    // _Clip runs from 1, which keeps the whole wall, down to 0, which leaves nothing. Halfway, the
    // share left depends on the dissolve pattern, so the limits are wide.
    m->setFloat("_Clip", 0.5f);
    auto half = frame();
    float partly = coverage(*half);
    EXPECT_GT(partly, 0.1f);
    EXPECT_LT(partly, 0.9f);
    half->savePng((render_test::outputDir() / "dissolve_half.png").string());
    m->setFloat("_Clip", 0);
    EXPECT_FLOAT_EQ(coverage(*frame()), 0.0f);
}

TEST_F(RenderShadersTest, TransparentModeBlendsWithWhatIsBehind) {
    // Against white, the green channel tells how much shows through red: none gives 0, and half
    // gives 0.5 * 255 = 127.5, which the range of 110 to 145 surrounds.
    camera->setBackgroundColor(Vec4(1, 1, 1, 1));
    auto m = wall("Custom/dfs", Vec4(1, 0, 0, 0.5f));
    Vec2 centre(engine.app().screenWidth / 2, engine.app().screenHeight / 2);
    Vec3 opaque = rgb(*frame(), centre);
    EXPECT_LT(opaque.y, 5); // opaque mode ignores alpha
    m->setFloat("_Mode", 3);
    Vec3 blended = rgb(*frame(), centre);
    EXPECT_GT(blended.y, 110);
    EXPECT_LT(blended.y, 145);
    EXPECT_GT(blended.x, blended.y + 40);
}

TEST_F(RenderShadersTest, SixSidedSkyShowsTheFaceInTheDirectionLookedAt) {
    auto sky = std::make_shared<Material>("Skybox/6 Sided");
    const char* faces[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
    const Color32 colors[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                               {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    // A texture of one pixel gives each side a single flat colour, so the centre pixel can be
    // compared exactly.
    for (int i = 0; i < 6; ++i) sky->setTexture(faces[i], std::make_shared<Texture>(1, 1, colors[i]));
    RenderSettings::get().skybox = sky;
    camera->setClearFlags(CameraClearFlags::Skybox);
    const Vec2 centre(engine.app().screenWidth / 2, engine.app().screenHeight / 2);
    // Turns the camera, renders and reads the middle of the picture. Looking straight up or down,
    // kUp would be parallel to the view and fix no roll, so kForward serves as the up vector
    // there.
    auto seen = [&](Vec3 forward) {
        camera->transform().setRotation(
            math::lookRotation(forward, std::abs(forward.y) > 0.5f ? math::kForward : math::kUp));
        return rgb(*frame(), centre);
    };
    auto color = [](Color32 c) { return Vec3(c.r, c.g, c.b); };
    EXPECT_EQ(seen(math::kForward), color(colors[0]));
    EXPECT_EQ(seen(math::kBack), color(colors[1]));
    EXPECT_EQ(seen(math::kLeft), color(colors[2]));
    EXPECT_EQ(seen(math::kRight), color(colors[3]));
    EXPECT_EQ(seen(math::kUp), color(colors[4]));
    EXPECT_EQ(seen(math::kDown), color(colors[5]));
    // Swapping the material at run time changes the sky at once.
    auto plain = std::make_shared<Material>("Skybox/Gradient");
    plain->setColor("_HorizonColor", Vec4(0.5f, 0.5f, 0.5f, 1));
    RenderSettings::get().skybox = plain;
    // A level view meets the horizon colour: 0.5 * 255 = 127.5, and the tolerance of 1 admits 127
    // as well as 128.
    EXPECT_TRUE(math::approximately(seen(math::kForward), Vec3(127.5f), 1));
}

TEST_F(RenderShadersTest, NightGradientHasStarsAndTheSunSitsWhereItIsSet) {
    auto night = std::make_shared<Material>("Skybox/Gradient");
    night->setColor("_TopColor", Vec4(0, 0, 0, 1));
    night->setColor("_HorizonColor", Vec4(0, 0, 0, 1));
    // With the whole gradient black, a bright pixel can only be a star.
    night->setColor("_BottomColor", Vec4(0, 0, 0, 1));
    night->setFloat("_StarDensity", 0.3f);
    RenderSettings::get().skybox = night;
    camera->setClearFlags(CameraClearFlags::Skybox);
    camera->transform().setRotation(math::euler(-60, 0, 0)); // looking up
    auto shot = frame();
    shot->savePng((render_test::outputDir() / "night_sky.png").string());
    int bright = 0, dark = 0;
    // Samples every second pixel both ways. The stars must be there but sparse: 21 bright samples
    // would need more than 420 dark ones.
    for (int y = 0; y < shot->height(); y += 2)
        for (int x = 0; x < shot->width(); x += 2)
            (render_test::luminance(rgb(*shot, Vec2(x, y))) > 120 ? bright : dark)++;
    EXPECT_GT(bright, 20);
    EXPECT_GT(dark, bright * 20);

    // The stars go first, so that a bright pixel in the middle must come from the sun.
    night->setFloat("_StarDensity", 0);
    night->setFloat("_SunSize", 4);
    night->setFloat("_SunAltitude", 10);
    night->setFloat("_SunAzimuth", 90); // towards +X
    night->setColor("_SunColor", Vec4(1, 0.9f, 0.6f, 1));
    // Altitude 10 and azimuth 90 give the direction (cos 10, sin 10, 0), about (0.985, 0.174, 0);
    // looking along it puts the sun in the middle. Its colour would give 255 and 229.5 there, just
    // above the limits of 240 and 220.
    camera->transform().setRotation(
        math::lookRotation(Vec3(std::cos(10 * math::kDegToRad), std::sin(10 * math::kDegToRad), 0)));
    Vec3 sun = rgb(*frame(), Vec2(engine.app().screenWidth / 2, engine.app().screenHeight / 2));
    EXPECT_GT(sun.x, 240);
    EXPECT_GT(sun.y, 220);
}

TEST_F(RenderShadersTest, FlowLightSweepsALightStreakOverTheImage) {
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* go = engine.scene().createGameObject("Shiny", &canvas->transform());
    go->addComponent<RectTransform>()->setSizeDelta(Vec2(800, 400));
    auto* image = go->addComponent<Image>();
    // Mid grey, 0.4 * 255 = 102, leaves room for the streak to brighten it and is the value
    // expected wherever the streak is not.
    image->setColor(Vec4(0.4f, 0.4f, 0.4f, 1));
    auto flow = std::make_shared<Material>("UI/FlowLight");
    image->setMaterial(flow);
    // At time 1 with the default speed and widths the streak's head crosses
    // the middle of the image.
    flow->setFloat("_MoveTime", 1);
    auto shot = frame();
    const Vec2 centre(engine.app().screenWidth / 2, engine.app().screenHeight / 2);
    Vec3 streak = rgb(*shot, centre);
    // The image is 800 units wide, about 400 pixels on this screen, so 170 pixels left of the
    // middle is still on it but away from the streak.
    Vec3 plain = rgb(*shot, centre - Vec2(170, 0));
    EXPECT_NEAR(plain.x, 102, 2);
    EXPECT_GT(streak.x, plain.x + 60);
    EXPECT_GT(streak.y, plain.y + 60);
    EXPECT_NEAR(streak.z, plain.z, 4); // the default light is yellow
    flow->setFloat("_MoveTime", 1.5f);
    // Half a time unit later the streak has left the middle, and the plain grey is back.
    EXPECT_NEAR(rgb(*frame(), centre).x, 102, 2);
}

TEST_F(RenderShadersTest, MaskedUiIsClippedToItsMask) {
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* mask = engine.scene().createGameObject("Mask", &canvas->transform());
    mask->addComponent<RectTransform>()->setSizeDelta(Vec2(200, 200)); // 100 px square
    mask->addComponent<RectMask>();
    GameObject* big = engine.scene().createGameObject("Big", &mask->transform());
    big->addComponent<RectTransform>()->setSizeDelta(Vec2(800, 800));
    // The child is four times as wide as the mask, so without clipping it would cover all three
    // points read below.
    big->addComponent<Image>()->setColor(Vec4(1, 1, 1, 1));
    auto shot = frame();
    const Vec2 centre(engine.app().screenWidth / 2, engine.app().screenHeight / 2);
    // The mask reaches 50 pixels from the middle: 45 is inside and shows the white child, while 60
    // is outside and shows the black background.
    EXPECT_EQ(rgb(*shot, centre + Vec2(45, 45)), Vec3(255));
    EXPECT_EQ(rgb(*shot, centre + Vec2(60, 0)), Vec3(0));
    EXPECT_EQ(rgb(*shot, centre - Vec2(0, 60)), Vec3(0));
}

} // namespace
