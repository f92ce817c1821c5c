/*
 * Renders whole frames in a GL window and judges the captured picture by single pixels. The first
 * test builds a lit scene with sky, particles and UI, projects known world points to the screen
 * through the camera, and compares the colours found there with one another or with the colours
 * set. The second test frees a texture's GPU copy and expects the picture to come back from its
 * file. Both need frames to be run before captureScreen has anything to show, and both are skipped
 * where no GL window can be opened.
 */
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using render_test::luminance;
using render_test::rgb;

namespace {

const Vec4 kSkyTop(0.22f, 0.48f, 0.92f, 1);
const Vec4 kSkyHorizon(0.86f, 0.93f, 1.0f, 1);
const Vec4 kButtonGreen(0.2f, 0.78f, 0.35f, 1);
// Strong in red and blue and weak in green, so a spark can be told from the ball, the ground and
// the sky by its low green channel.
const Vec4 kSparkColor(1.0f, 0.1f, 0.9f, 1);

class RenderSceneTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip raised in SetUp also keeps the test body from running, so the tests may rely on
        // an open window.
        if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    }

    // Creates a scene object that draws a built-in mesh. Each call makes its own Material, so
    // colouring one object leaves the others alone; mesh has to be a name that
    // PrimitiveMesh::named knows.
    GameObject* meshObject(const char* name, const char* mesh, Vec3 position, Vec3 scale, Vec4 color,
                           const char* shader = "Standard") {
        GameObject* go = engine.scene().createGameObject(name);
        go->transform().setLocalPosition(position);
        go->transform().setLocalScale(scale);
        go->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::named(mesh));
        auto material = std::make_shared<Material>(shader);
        material->color = color;
        go->addComponent<MeshRenderer>()->setSharedMaterial(material);
        return go;
    }

    // Creates a UI element under parent, with position and size in canvas units. The caller adds
    // the graphic, such as an Image or Text, to the returned rect's object.
    RectTransform* uiElement(const char* name, Transform* parent, Vec2 position, Vec2 size) {
        GameObject* go = engine.scene().createGameObject(name, parent);
        auto* rect = go->addComponent<RectTransform>();
        rect->setSizeDelta(size);
        go->transform().setLocalPosition(Vec3(position, 0));
        return rect;
    }

    // Members are destroyed in reverse order, so the window goes before the engine it was opened
    // with.
    Engine engine;
    render_test::GlWindow window;
};

TEST_F(RenderSceneTest, LitSceneWithSkyParticlesAndUi) {
    Camera* camera = engine.scene().createGameObject("Camera3D")->addComponent<Camera>();
    camera->gameObject().setTag("MainCamera");
    camera->transform().setPosition(Vec3(0, 3.2f, -8));
    camera->transform().lookAt(Vec3(0, 0.9f, 0));

    // From the upper left and behind the camera, so the lit side faces it.
    Light* light = engine.scene().createGameObject("Sun")->addComponent<Light>();
    light->transform().setRotation(math::euler(45, 30, 0));

    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->setColor("_TopColor", kSkyTop);
    sky->setColor("_HorizonColor", kSkyHorizon);
    // The settings are reached through a global accessor and not through the scene, so the sky is
    // set here and not on the camera.
    RenderSettings::get().skybox = sky;

    meshObject("Ground", "plane", Vec3(0), Vec3(2, 1, 2), Vec4(0.55f, 0.82f, 0.45f, 1));
    // The sphere's radius of 0.5 doubles to 1, so with its centre at height 1 the ball just
    // touches the ground. The checks on shading and shadow below build on this radius and centre.
    GameObject* ball = meshObject("Ball", "sphere", Vec3(0, 1, 0), Vec3(2), Vec4(0.95f, 0.4f, 0.32f, 1));
    meshObject("Crate", "box", Vec3(-3, 0.75f, 2), Vec3(1.5f), Vec4(0.35f, 0.55f, 0.95f, 1))
        ->transform()
        .setLocalEulerAngles(Vec3(0, 30, 0));
    meshObject("Ring", "torus", Vec3(3, 0.25f, 1.5f), Vec3(1.5f), Vec4(1.0f, 0.85f, 0.2f, 1));
    meshObject("Post", "capsule", Vec3(3.5f, 1, 5), Vec3(1), Vec4(0.8f, 0.8f, 0.85f, 1));

    GameObject* sparks = engine.scene().createGameObject("Sparks");
    sparks->transform().setPosition(Vec3(-1, 3, -2.5f));
    auto* emitter = sparks->addComponent<ParticleEmitter>();
    emitter->burstCount = 80;
    // Slow, large and long-lived particles stay clustered round the emitter, where the pixel is
    // read later. Start and end colour are equal, so the age of a particle does not change what is
    // expected.
    emitter->startSpeed = Vec2(0.05f, 0.2f);
    emitter->startSize = Vec2(0.35f, 0.45f);
    emitter->startLifetime = Vec2(5, 5);
    emitter->startColor = kSparkColor;
    emitter->endColor = kSparkColor;
    emitter->play();

    GameObject* canvasObject = engine.scene().createGameObject("Canvas");
    canvasObject->addComponent<RectTransform>();
    canvasObject->addComponent<Canvas>();
    Transform* canvas = &canvasObject->transform();
    // The panel is translucent and the title is its child; the button is placed far below them, so
    // its centre shows its own colour unmixed.
    auto* panel =
        uiElement("Panel", canvas, Vec2(-300, 800), Vec2(400, 160))->gameObject().addComponent<Image>();
    panel->setColor(Vec4(0.95f, 0.3f, 0.3f, 0.85f));
    auto* title =
        uiElement("Title", &panel->transform(), Vec2(0), Vec2(380, 140))->gameObject().addComponent<Text>();
    title->setText("Rollway");
    title->setFontSize(80);
    title->setFontStyle(FontStyle::Bold);
    title->setAlignment(TextAnchor::MiddleCenter);
    RectTransform* buttonRect = uiElement("Btn_Start", canvas, Vec2(0, -700), Vec2(500, 160));
    auto* buttonImage = buttonRect->gameObject().addComponent<Image>();
    buttonImage->setColor(kButtonGreen);
    buttonRect->gameObject().addComponent<Button>();

    window.frames(engine, 10);
    Renderer& renderer = engine.subsystem<Renderer>();
    // The capture comes after the frames have run; all pixel checks below read this one picture,
    // so they agree on a single moment.
    auto shot = renderer.captureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), engine.app().screenWidth);
    const auto png = render_test::outputDir() / "lit_scene.png";
    ASSERT_TRUE(shot->savePng(png.string()));

    // Sky: the top row lies between the horizon and zenith colours.
    Vec3 top = rgb(*shot, Vec2(shot->width() / 2, shot->height() - 2));
    // Each channel has to lie between the two sky colours, with 3 levels to spare. For red that is
    // 0.22 * 255 - 3 = 53.1 up to 0.86 * 255 + 3 = 222.3.
    for (int c = 0; c < 3; ++c) {
        float lo = std::min(kSkyTop[c], kSkyHorizon[c]) * 255 - 3,
              hi = std::max(kSkyTop[c], kSkyHorizon[c]) * 255 + 3;
        EXPECT_GE(top[c], lo) << "channel " << c;
        EXPECT_LE(top[c], hi) << "channel " << c;
    }
    EXPECT_GT(top.z, top.x + 20) << "the sky reads blue at the top";

    // The ball: its side towards the light is brighter than the side away.
    Vec3 c = ball->transform().position();
    Vec3 toCamera = math::normalized(camera->transform().position() - c);
    Vec3 right = camera->transform().right();
    // A point on the half of the ball that faces the camera: -1 gives the left side, 1 the right.
    // As 0.7 squared plus 0.71 squared is about 0.994, the offset is almost exactly the ball's
    // radius of 1.
    auto onBall = [&](float side) { return c + (right * side * 0.7f + toCamera * 0.71f) * 1.0f; };
    Vec3 litSide = rgb(*shot, Vec2(camera->worldToScreenPoint(onBall(-1))));
    Vec3 darkSide = rgb(*shot, Vec2(camera->worldToScreenPoint(onBall(1))));
    EXPECT_GT(luminance(litSide), luminance(darkSide) + 30);
    EXPECT_GT(litSide.x, litSide.z + 60) << "and it is the ball's red";

    // Its shadow falls on the ground along the light.
    Vec3 travel = light->direction();
    // Follows the light from the ball's centre down to height 0. With c.y = 1 and a light falling
    // at 45 degrees, travel.y is about -0.707 and the step 1.414. A level light would divide by
    // zero.
    Vec3 shadowed = c + travel * (-c.y / travel.y);
    // A point on the same ground, far enough to the side to be clear of the ball's shadow, so the
    // two readings differ in lighting and not in material.
    Vec3 open(shadowed.x + 5, 0, shadowed.z - 2.5f);
    Vec3 inShadow = rgb(*shot, Vec2(camera->worldToScreenPoint(shadowed)));
    Vec3 inLight = rgb(*shot, Vec2(camera->worldToScreenPoint(open)));
    // The shadow need only be 15 percent darker, as shadowed ground need not be black.
    EXPECT_LT(luminance(inShadow), luminance(inLight) * 0.85f);

    // The particle burst: a spot of its colour where it was emitted.
    Vec2 sparkAt(camera->worldToScreenPoint(sparks->transform().position()));
    // Stops the test before a pixel outside the picture is read.
    ASSERT_TRUE(render_test::inside(*shot, sparkAt));
    Vec3 spark = rgb(*shot, sparkAt);
    EXPECT_GT(spark.x, spark.y + 80);
    EXPECT_GT(spark.z, spark.y + 80);

    // The UI over everything: the button's own colour at its centre.
    Vec2 buttonCentre = Vec2(shot->width(), shot->height()) * 0.5f +
                        Vec2(0, -700) * canvasObject->getComponent<Canvas>()->scaleFactor();
    // Canvas units times the scale factor are pixels: at a scale of 0.5, the button's -700 is 350
    // pixels below the middle. Screen y grows upwards here, as the sky's top row at height - 2
    // shows.
    Vec3 button = rgb(*shot, buttonCentre);
    // The button is opaque and unlit, so its colour arrives nearly unchanged: 0.2 * 255 = 51 for
    // red, 198.9 for green and 89.25 for blue.
    EXPECT_NEAR(button.x, kButtonGreen.x * 255, 3);
    EXPECT_NEAR(button.y, kButtonGreen.y * 255, 3);
    EXPECT_NEAR(button.z, kButtonGreen.z * 255, 3);

    // What was written is what was captured.
    auto reread = Texture::loadFile(png.string());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getPixel(10, 10), shot->getPixel(10, 10));
    EXPECT_EQ(reread->getPixel(static_cast<int>(buttonCentre.x), static_cast<int>(buttonCentre.y)),
              shot->getPixel(static_cast<int>(buttonCentre.x), static_cast<int>(buttonCentre.y)));

    // Five mesh objects are in view, and the count may be higher; the sky and the single emitter
    // must take exactly one draw each.
    EXPECT_GE(renderer.stats().meshDraws, 5);
    EXPECT_EQ(renderer.stats().skyDraws, 1);
    EXPECT_EQ(renderer.stats().particleDraws, 1);
    EXPECT_GE(renderer.stats().uiDraws, 2);
}

} // namespace

TEST_F(RenderSceneTest, APictureLetGoOfOnTheGpuShowsAgainWhenNextDrawn) {
    // A picture read from a file, as the game's are: once GL has its copy,
    // the decoded pixels go too, so drawing it again reads the file again.
    const Color32 kPurple{150, 40, 200, 255};
    const auto png = render_test::outputDir() / "let_go_picture.png";
    // Saved and loaded again so that the texture has a file behind it; one built in memory would
    // have nothing to be read from later.
    ASSERT_TRUE(Texture(16, 16, kPurple).savePng(png.string()));
    auto picture = Texture::loadFile(png.string());
    ASSERT_NE(picture, nullptr);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = picture;

    GameObject* canvasObject = engine.scene().createGameObject("Canvas");
    canvasObject->addComponent<RectTransform>();
    canvasObject->addComponent<Canvas>();
    auto* image = uiElement("Picture", &canvasObject->transform(), Vec2(0), Vec2(600, 600))
                      ->gameObject()
                      .addComponent<Image>();
    image->setSprite(sprite);

    Renderer& renderer = engine.subsystem<Renderer>();
    const Vec2 centre(engine.app().screenWidth * 0.5f, engine.app().screenHeight * 0.5f);
    // A failed capture yields a default colour, which makes the comparison fail instead of
    // dereferencing null.
    auto shownAtCentre = [&] {
        auto shot = renderer.captureScreen();
        return shot ? shot->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)) : Color32{};
    };
    window.frames(engine, 2);
    EXPECT_EQ(shownAtCentre(), kPurple);
    // Shows that the pixels in memory are gone, so the last check can pass only if the file is
    // read again.
    EXPECT_FALSE(picture->pixelsDecoded());

    renderer.releaseTexture(*picture);
    renderer.releaseTexture(*picture); // a second time: nothing left to free
    // One frame has to be enough for the picture to be read, uploaded and drawn again.
    window.frames(engine, 1);
    EXPECT_EQ(shownAtCentre(), kPurple);
}
