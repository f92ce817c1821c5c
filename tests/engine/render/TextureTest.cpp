/*
 * Checks that a texture keeps its pixels in memory, on disk and on the GPU in step. The first
 * tests need no window: they edit pixels, load PNGs whose pixels stay undecoded until read, and
 * damage files after loading to see how a late decode fails. The GL tests open a window, run whole
 * frames and read the screen back, and skip themselves where no window can be opened. Tests that
 * look for log lines swap the global log sink and put the former one back before their local
 * vectors go away.
 */
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/coro/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"

#include <fstream>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// An edit is readable from the texture straight away, but the version moves only with apply(), so
// code that watches the version sees a group of edits as one change.
TEST(TextureTest, PixelEditsWaitForApply) {
    Texture t(4, 3, {10, 20, 30, 255});
    const auto v = t.version();
    t.setPixel(1, 2, {200, 0, 0, 128});
    // Colour parts given as floats from 0 to 1 are scaled to bytes, so (0, 1, 0, 1) reads back as
    // {0, 255, 0, 255}.
    t.setPixelColor(3, 0, Vec4(0, 1, 0, 1));
    EXPECT_EQ(t.getPixel(1, 2), (Color32{200, 0, 0, 128}));
    EXPECT_EQ(t.getPixel(3, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(t.getPixel(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(t.version(), v);
    t.apply();
    EXPECT_GT(t.version(), v);
    // Writes outside are dropped; reads outside clamp to the edge.
    t.setPixel(4, 0, {1, 1, 1, 1});
    EXPECT_EQ(t.getPixel(9, 0), t.getPixel(3, 0));
}

// A picture with a red bottom-left corner, saved to a PNG.
std::string savedPicture(const TempDir& dir) {
    // Blue everywhere but one red texel: a picture read upside down or mirrored would show its red
    // in another corner. Its 3 x 2 size also tells width from height.
    Texture picture(3, 2, {0, 0, 255, 255});
    picture.setPixel(0, 0, {255, 0, 0, 255});
    const std::string file = (dir.path() / "picture.png").string();
    // An ASSERT here would not compile, since it returns without a value and this function returns
    // a string; the callers' check that loading gave a texture stops the test instead.
    EXPECT_TRUE(picture.savePng(file));
    return file;
}

TEST(TextureTest, APictureFromAFileKnowsItsSizeAtOnceAndDecodesOnFirstUse) {
    TempDir dir;
    auto loaded = Texture::loadFile(savedPicture(dir));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_FALSE(loaded->pixelsDecoded());
    auto copy = std::make_shared<Texture>(*loaded); // a copy decodes on its own
    EXPECT_EQ(loaded->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(loaded->getPixel(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_TRUE(loaded->pixelsDecoded());
    // Reading one texture's pixels leaves its copy undecoded. The comparison below then makes the
    // copy decode from the file by itself, so both must reach the same pixels separately.
    EXPECT_FALSE(copy->pixelsDecoded());
    EXPECT_EQ(copy->pixels(), loaded->pixels());
}

TEST(TextureTest, APictureThatNoLongerDecodesOnFirstUseStaysTransparentAndSaysWhy) {
    TempDir dir;
    const std::string file = savedPicture(dir);
    auto loaded = Texture::loadFile(file);
    ASSERT_NE(loaded, nullptr);
    // The size was already taken from the good file, so only the later decode can fail. The
    // unnamed stream is destroyed at the end of this statement, which flushes and closes the file
    // before the pixels are asked for.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "no longer a picture";
    std::vector<std::string> errors;
    auto previous = Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // This read triggers the failing decode, so it must run while the sink is in place. The pixel
    // count still follows the known size, 3 x 2 = 6.
    EXPECT_EQ(loaded->pixels().size(), 6u);
    Log::setSink(previous);
    // A second read after the failure gives transparent black; the error count below covers the
    // first read, during which the sink was set.
    EXPECT_EQ(loaded->getPixel(0, 0), (Color32{0, 0, 0, 0}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
}

// Pictures decoded side by side come out as each would on its own; one
// that no longer decodes is told once, on the thread that asked.
TEST(TextureTest, PicturesDecodedTogetherAreAsEachAloneAndAFaultIsToldByTheCaller) {
    TempDir dir;
    auto picture = [&](const char* name, Color32 corner) {
        Texture made(3, 2, {0, 0, 255, 255});
        made.setPixel(0, 0, corner);
        const std::string file = (dir.path() / name).string();
        EXPECT_TRUE(made.savePng(file));
        return file;
    };
    const std::string redFile = picture("red.png", {255, 0, 0, 255});
    const std::string brokenFile = picture("broken.png", {0, 255, 0, 255});
    auto red = Texture::loadFile(redFile);
    auto green = Texture::loadFile(picture("green.png", {0, 255, 0, 255}));
    auto broken = Texture::loadFile(brokenFile);
    ASSERT_TRUE(red && green && broken);
    // Copied before anything is decoded, so it decodes alone later and gives the pixels that the
    // group decode has to match.
    auto redAlone = std::make_shared<Texture>(*red);
    // Damaged only after loadFile() has succeeded; a file broken earlier would test loading and
    // not decoding.
    std::ofstream(brokenFile, std::ios::binary | std::ios::trunc) << "no longer a picture";

    std::vector<std::string> errors;
    // Filled in step with errors, so tellers[0] is the thread that logged errors[0], and the size
    // check on errors also guards that access.
    std::vector<std::thread::id> tellers;
    auto previous = Log::setSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) return;
        errors.emplace_back(line);
        tellers.push_back(std::this_thread::get_id());
    });
    // The list holds a null and names the red texture twice: the call has to skip the one and cope
    // with the other. The broken picture sits between good ones, so its failure must not stop
    // those after it.
    Texture::decodeTogether({red.get(), broken.get(), nullptr, green.get(), red.get()});
    Log::setSink(previous);

    // The broken texture counts as decoded too: its transparent pixels are the final result, not a
    // state still waiting for a decode.
    for (const auto* t : {red.get(), green.get(), broken.get()}) EXPECT_TRUE(t->pixelsDecoded());
    EXPECT_EQ(red->pixels(), redAlone->pixels());
    EXPECT_EQ(red->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(green->getPixel(0, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(green->getPixel(1, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(broken->pixels(), std::vector<Color32>(6, Color32{0, 0, 0, 0}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(brokenFile), std::string::npos) << errors[0];
    EXPECT_EQ(tellers[0], std::this_thread::get_id());
}

// Once GL has a picture from a file, the texture lets go of its pixels and
// reads them again when asked; an edited one keeps them.
TEST(TextureGlTest, APictureFromAFileOnScreenLetsGoOfItsPixelsUntilAskedAgain) {
    Engine engine;
    render_test::GlWindow window;
    std::string why;
    if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    TempDir dir;
    // Both calls write the same pixels to the same path, but the two textures are loaded
    // separately and share no state. The folder has to last until the final reads, because the
    // unedited texture goes back to its file.
    auto fromFile = Texture::loadFile(savedPicture(dir));
    auto edited = Texture::loadFile(savedPicture(dir));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(edited, nullptr);
    // The file does not hold this green texel, so pixels dropped after the upload could not be
    // read back. The edit counts even though apply() is not called.
    edited->setPixel(1, 0, {0, 255, 0, 255});
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    for (const auto& texture : {fromFile, edited}) {
        GameObject* picture = engine.scene().createGameObject("Picture", &canvas->transform());
        picture->addComponent<RectTransform>()->setSizeDelta(Vec2(300, 200));
        picture->addComponent<RawImage>()->setTexture(texture);
    }
    window.frames(engine, 2);
    auto shot = engine.subsystem<Renderer>().captureScreen();
    int red = 0;
    // The comparison adds 1 for each pixel of exactly this red. Both pictures keep their red
    // corner, so the count holds whichever lies on top.
    for (Color32 c : shot->pixels()) red += c == Color32{255, 0, 0, 255};
    EXPECT_GT(red, 0) << "the picture's red corner is on the screen";

    // Has to come before the getPixel() calls, since reading a pixel decodes the file again and
    // would turn this answer to true.
    EXPECT_FALSE(fromFile->pixelsDecoded());
    EXPECT_TRUE(edited->pixelsDecoded());
    EXPECT_EQ(fromFile->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(edited->getPixel(1, 0), (Color32{0, 255, 0, 255}));
}

// On screen, an edited texture changes only after apply().
TEST(TextureGlTest, ScreenShowsEditsOnlyAfterApply) {
    Engine engine;
    render_test::GlWindow window;
    std::string why;
    if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* picture = engine.scene().createGameObject("Picture", &canvas->transform());
    picture->addComponent<RectTransform>()->setSizeDelta(Vec2(400, 400));
    auto texture = std::make_shared<Texture>(2, 2, Color32{255, 0, 0, 255});
    // Without linear filtering each texel is a flat block with no blending at its borders, so
    // screen pixels can be compared exactly.
    texture->linearFilter = false;
    picture->addComponent<RawImage>()->setTexture(texture);
    Renderer& renderer = engine.subsystem<Renderer>();
    // The picture's 400 units cover 200 pixels, so each of the 2 x 2 texels is 100 pixels wide and
    // they meet at the middle of the screen. A point 20 pixels left of and below the middle is
    // therefore well inside the bottom-left texel.
    const Vec2 centre(engine.app().screenWidth / 2 - 20, engine.app().screenHeight / 2 - 20); // pixel (0, 0)

    window.frames(engine, 1);
    auto shot = renderer.captureScreen();
    EXPECT_EQ(shot->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
              (Color32{255, 0, 0, 255}));

    texture->setPixel(0, 0, {0, 0, 255, 255});
    // A full frame is drawn between the edit and the capture, so a renderer that uploaded edits
    // without apply() would show blue here.
    window.frames(engine, 1);
    shot = renderer.captureScreen();
    EXPECT_EQ(shot->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
              (Color32{255, 0, 0, 255}));

    texture->apply();
    window.frames(engine, 1);
    shot = renderer.captureScreen();
    EXPECT_EQ(shot->getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
              (Color32{0, 0, 255, 255}));
    // The other three texels kept their colour.
    EXPECT_EQ(shot->getPixel(static_cast<int>(centre.x) + 40, static_cast<int>(centre.y) + 40),
              (Color32{255, 0, 0, 255}));
}

// A capture of part of the screen lands where asked in the texture.
TEST(TextureGlTest, ReadScreenCopiesARectangleIntoTheTexture) {
    Engine engine;
    render_test::GlWindow window;
    std::string why;
    if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* square = engine.scene().createGameObject("Square", &canvas->transform());
    square->addComponent<RectTransform>()->setSizeDelta(Vec2(200, 200)); // 100 x 100 pixels at the centre
    auto white = std::make_shared<Texture>(1, 1, Color32{255, 255, 255, 255});
    square->addComponent<RawImage>()->setTexture(white);
    window.frames(engine, 1);

    Texture into(64, 64, {7, 7, 7, 7});
    const int cx = engine.app().screenWidth / 2, cy = engine.app().screenHeight / 2;
    // The square covers cx - 50 to cx + 49 and the copy takes cx - 60 to cx - 31, so its first 10
    // columns and rows are background. Written from texel 8 on, the 30 columns fill 8 to 37; 7 and
    // 38 are the nearest texels that must keep their old value.
    ASSERT_TRUE(engine.subsystem<Renderer>().readScreen(cx - 60, cy - 60, 30, 30, into, 8, 8));
    EXPECT_EQ(into.getPixel(8, 8), (Color32{0, 0, 0, 255}));         // outside the square
    EXPECT_EQ(into.getPixel(37, 37), (Color32{255, 255, 255, 255})); // inside it
    EXPECT_EQ(into.getPixel(7, 7), (Color32{7, 7, 7, 7}));           // not part of the copy
    EXPECT_EQ(into.getPixel(38, 38), (Color32{7, 7, 7, 7}));

    // A rectangle reaching past the window (a capture sized before the
    // window shrank) copies only what exists, and nothing past the texture.
    Texture corner(64, 64, {7, 7, 7, 7});
    const int w = engine.app().screenWidth, h = engine.app().screenHeight;
    // Starting 40 pixels from the right edge and 20 from the top, the 100 x 100 request has only
    // 40 x 20 real pixels. Texel (39, 19) is the last one written, and (40, 0) and (0, 20) are the
    // first ones left alone.
    ASSERT_TRUE(engine.subsystem<Renderer>().readScreen(w - 40, h - 20, 100, 100, corner, 0, 0));
    EXPECT_EQ(corner.getPixel(39, 19), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(corner.getPixel(40, 0), (Color32{7, 7, 7, 7}));
    EXPECT_EQ(corner.getPixel(0, 20), (Color32{7, 7, 7, 7}));
    // A rectangle that begins past the right edge shares no pixel with the window, so there is
    // nothing to copy and the call reports failure.
    EXPECT_FALSE(engine.subsystem<Renderer>().readScreen(w + 10, 0, 50, 50, corner, 0, 0));
}

// The screenshot widget's way: wait for the end of the frame, then copy the
// screen into a texture of the screen's size.
TEST(TextureGlTest, AnEndOfFrameTaskCapturesTheFrameJustDrawn) {
    Engine engine;
    render_test::GlWindow window;
    std::string why;
    if (!window.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
    auto* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->setClearFlags(CameraClearFlags::SolidColor);
    // Chosen to give whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, the values
    // expected from the capture.
    camera->setBackgroundColor(Vec4(0.2f, 0.4f, 0.6f, 1));
    // start() sizes the texture and launches the task; the task sleeps until the frame is drawn,
    // then copies the screen. The result stays in the component's fields, where the test reads it
    // after the frame.
    struct Capture : Component {
        std::shared_ptr<Texture> picture;
        bool copied = false;
        void start() override {
            picture = std::make_shared<Texture>(app().screenWidth, app().screenHeight);
            startCoroutine(take());
        }
        Task take() {
            // start() runs before the frame is drawn, so copying without this wait would not catch
            // the frame being made.
            co_await endOfFrame();
            // A local struct cannot use the test's own engine variable, so the engine is reached
            // through Engine::current().
            copied = Engine::current().subsystem<Renderer>().readScreen(0, 0, picture->width(),
                                                                        picture->height(), *picture);
            picture->apply();
        }
    };
    auto* capture = engine.scene().createGameObject("ScreenShot")->addComponent<Capture>();
    // One frame has to be enough for start(), the drawing and the resumed task; a capture arriving
    // a frame late would leave copied false.
    window.frames(engine, 1);
    ASSERT_TRUE(capture->copied);
    EXPECT_EQ(capture->picture->getPixel(3, 3), (Color32{51, 102, 153, 255}));
    EXPECT_EQ(capture->picture->getPixel(539, 959), (Color32{51, 102, 153, 255}));
}

} // namespace
