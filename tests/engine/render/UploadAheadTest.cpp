/*
 * Checks that textures, meshes and glyph pages can reach the GPU before the frame that first draws
 * them, so that this frame has no uploads of its own. An UploadList is filled by walking an
 * object's tree, handed to the renderer, and worked off over the following frames. The list is
 * tested alone without a window; the device tests keep objects inactive while frames pass,
 * activate them, draw once and look at the uploads that this last frame needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GlTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/UploadList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphsAhead.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> spriteOf(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

// The list holds weak pointers, so each entry is locked just for the comparison. Textures are
// matched by identity, not by content: two equal 4 x 4 pictures are still different entries. The
// mesh overload below works the same way.
bool listed(const UploadList& list, const std::shared_ptr<Texture>& texture) {
    for (const auto& t : list.textures())
        if (t.lock() == texture) return true;
    return false;
}

bool listed(const UploadList& list, const std::shared_ptr<Mesh>& mesh) {
    for (const auto& m : list.meshes())
        if (m.lock() == mesh) return true;
    return false;
}

TEST(UploadListTest, ListsWhatTheActiveObjectsUnderARootDraw) {
    Engine engine;
    // Every call makes a new texture object, so each part of the tree can be told apart in the
    // list although all the pictures look alike.
    auto picture = [] { return std::make_shared<Texture>(4, 4); };
    // Held inactive, as a copy prepared ahead of the scene is.
    GameObject* root = engine.scene().createGameObject("Root");
    root->setActive(false);
    auto addChild = [&](const char* name, GameObject* parent) {
        return engine.scene().createGameObject(name, &parent->transform());
    };

    GameObject* crate = addChild("Crate", root);
    auto crateMesh = PrimitiveMesh::box();
    crate->addComponent<MeshFilter>()->setSharedMesh(crateMesh);
    auto crateMaterial = std::make_shared<Material>("Standard");
    crateMaterial->mainTexture = picture();
    auto skyFace = picture();
    // A material can hold more textures than its main one; this one is found only if the walk goes
    // through the named slots as well.
    crateMaterial->setTexture("_FrontTex", skyFace);
    // The empty second slot has to be passed over without ending the walk or adding an entry.
    crate->addComponent<MeshRenderer>()->setSharedMaterials({crateMaterial, nullptr});
    // A second object with the same mesh and material lists them once.
    GameObject* twin = addChild("Twin", crate);
    twin->addComponent<MeshFilter>()->setSharedMesh(crateMesh);
    twin->addComponent<MeshRenderer>()->setSharedMaterial(crateMaterial);

    auto sparkMaterial = std::make_shared<Material>("Particles/Additive");
    sparkMaterial->mainTexture = picture();
    addChild("Sparks", root)->addComponent<ParticleEmitter>()->material = sparkMaterial;
    auto buttonPicture = picture();
    addChild("Button", root)->addComponent<Image>()->setSprite(spriteOf(buttonPicture));
    auto capture = picture();
    addChild("Capture", root)->addComponent<RawImage>()->setTexture(capture);

    GameObject* hidden = addChild("Hidden", root);
    // The root's own inactive flag does not stop the walk, but an inactive object below it closes
    // off its whole branch. The child added here is active itself and must still be left out
    // because of its parent.
    hidden->setActive(false);
    auto hiddenPicture = picture();
    addChild("UnderHidden", hidden)->addComponent<Image>()->setSprite(spriteOf(hiddenPicture));
    auto hiddenMesh = PrimitiveMesh::sphere();
    hidden->addComponent<MeshFilter>()->setSharedMesh(hiddenMesh);
    hidden->addComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>("Standard"));
    auto offPicture = picture();
    auto* off = addChild("Off", root)->addComponent<Image>();
    off->setSprite(spriteOf(offPicture));
    // The object stays active and only the component is off, which must be enough to leave its
    // picture out.
    off->setEnabled(false);
    auto offMesh = PrimitiveMesh::torus();
    GameObject* offRenderer = addChild("OffRenderer", root);
    offRenderer->addComponent<MeshFilter>()->setSharedMesh(offMesh);
    // This renderer has no material, so its mesh is all it could add to the list.
    offRenderer->addComponent<MeshRenderer>()->setEnabled(false);
    // No picture: plain white, nothing to upload.
    addChild("Plain", root)->addComponent<Image>();

    UploadList list;
    list.addDrawnBy(*root);

    const struct {
        const char* what;
        std::shared_ptr<Texture> texture;
        bool listedHere;
    } pictures[] = {
        {"a mesh's material's picture", crateMaterial->mainTexture, true},
        {"a material's other picture", skyFace, true},
        {"a particle emitter's picture", sparkMaterial->mainTexture, true},
        {"a UI image's sprite", buttonPicture, true},
        {"a raw image's texture", capture, true},
        {"a picture under an inactive object", hiddenPicture, false},
        {"a disabled image's picture", offPicture, false},
    };
    // A row's text is printed when its check fails, since a bare true or false would not say which
    // picture was meant.
    for (const auto& c : pictures) EXPECT_EQ(listed(list, c.texture), c.listedHere) << c.what;
    // The five rows marked true and nothing else: an exact count also catches a texture listed
    // twice for the twin, or an entry made for the plain image.
    EXPECT_EQ(list.textures().size(), 5u);
    EXPECT_TRUE(listed(list, crateMesh));
    EXPECT_FALSE(listed(list, hiddenMesh)) << "the mesh of an inactive object";
    EXPECT_FALSE(listed(list, offMesh)) << "the mesh of a disabled renderer";
    // Only the crate's mesh, once, although two renderers use it. The UI elements and the particle
    // emitter add no mesh.
    EXPECT_EQ(list.meshes().size(), 1u);
}

// A picture and a mesh drawn for the first time, asked for ahead or not.
class UploadAheadTest : public render_test::GlDeviceTest<testing::TestWithParam<bool>> {
protected:
    // Read from a file, as the game's pictures are, so that uploading it
    // also decodes it.
    std::shared_ptr<Texture> pictureFile(const char* name, Color32 colour) {
        const auto png = render_test::outputDir() / name;
        // Loading the file anew, instead of handing back the texture just built, is what leaves
        // the pixels undecoded until the upload.
        EXPECT_TRUE(Texture(16, 16, colour).savePng(png.string()));
        return Texture::loadFile(png.string());
    }

};

// Runs once with the request and once without. The second run shows that the device does count
// uploads during a first draw, without which the zeros of the first run would prove nothing.
TEST_P(UploadAheadTest, WhatWasAskedForAheadIsOnTheGpuBeforeItsFirstDraw) {
    const bool askedAhead = GetParam();
    const Color32 kPurple{150, 40, 200, 255}, kTeal{20, 160, 150, 255};
    Camera* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->transform().setPosition(Vec3(0, 0, -5));
    camera->transform().lookAt(Vec3(0));

    // Drawn only once shown: a box filling the view behind a small picture.
    GameObject* shown = engine.scene().createGameObject("Shown");
    shown->setActive(false);
    GameObject* box = engine.scene().createGameObject("Box", &shown->transform());
    box->transform().setLocalScale(Vec3(4));
    box->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::box());
    auto unlit = std::make_shared<Material>("Unlit/Texture");
    unlit->mainTexture = pictureFile("ahead_box.png", kTeal);
    box->addComponent<MeshRenderer>()->setSharedMaterial(unlit);
    GameObject* canvas = engine.scene().createGameObject("Canvas", &shown->transform());
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* picture = engine.scene().createGameObject("Picture", &canvas->transform());
    picture->addComponent<RectTransform>()->setSizeDelta(Vec2(100, 100));
    picture->addComponent<Image>()->setSprite(spriteOf(pictureFile("ahead_picture.png", kPurple)));

    if (askedAhead) {
        UploadList list;
        list.addDrawnBy(*shown);
        // Two pictures and the box's mesh. At one upload after each frame from the second on, the
        // five frames below leave four turns for these three.
        ASSERT_EQ(list.textures().size() + list.meshes().size(), 3u);
        Renderer::get().uploadAhead(list);
    }
    // One upload after each frame from the second on.
    window.frames(engine, 5);
    window.backend.present();
    // Everything under this object becomes visible in a single frame, so any upload still missing
    // must happen while that frame is drawn.
    shown->setActive(true);
    window.frames(engine, 1);

    // Covers the last frame only, so uploads done ahead in earlier frames do not appear here.
    const auto& uploads = device->uploadsDrawingLastFrame();
    EXPECT_EQ(uploads.textures.size(), askedAhead ? 0u : 2u);
    EXPECT_EQ(uploads.meshes.size(), askedAhead ? 0u : 1u);
    auto shot = Renderer::get().captureScreen();
    ASSERT_NE(shot, nullptr);
    const int x = shot->width() / 2, y = shot->height() / 2;
    EXPECT_EQ(shot->getPixel(x, y), kPurple) << "the picture";
    // A third of the screen height above the middle is clear of the small picture, so the box
    // behind it shows.
    EXPECT_EQ(shot->getPixel(x, y + shot->height() / 3), kTeal) << "the box's picture";
}

// A text first shown after its glyphs were made ahead (GlyphsAhead): the
// atlas page they went into is on the GPU before the text's first draw.
class GlyphPageAheadTest : public render_test::GlDeviceTest<testing::Test> {};

TEST_F(GlyphPageAheadTest, TheAtlasPageOfGlyphsMadeAheadIsUploadedBeforeTheTextIsDrawn) {
    // A font of its own, whose atlas no other text has used.
    auto font = std::make_shared<Font>(std::vector<std::shared_ptr<FontFace>>{});
    // The font has no faces of its own and borrows those of the default font. Glyphs made for it
    // still go into its own atlas, which is therefore empty at the start.
    font->addFallbacks(*Font::defaultFont());
    GameObject* canvas = engine.scene().createGameObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
    GameObject* label = engine.scene().createGameObject("Label", &canvas->transform());
    label->addComponent<RectTransform>()->setSizeDelta(Vec2(400, 100));
    Text* text = label->addComponent<Text>();
    text->setFont(font);
    text->setText("Level 12");
    text->setFontSize(40);
    // Hidden before the first frame, so the two frames below cannot make or upload the glyphs by
    // drawing the text.
    label->setActive(false);
    window.frames(engine, 2);

    UiPlacement placement;
    ASSERT_TRUE(RectTransform::placementOf(*label, Canvas::screenSize(), placement));
    GlyphsAhead ahead;
    // The glyphs are made for the rectangle and the pixels per unit that the placement reports for
    // the hidden label, so they fit the size at which it will be drawn.
    ahead.add(*text, placement.rect, placement.toScreen.pixelsPerUnit(), U"");
    // Polls until place() reports that all is placed. The limit of 10000 tries with at least 1 ms
    // between them keeps a stuck job from hanging the test, and done() below tells success from
    // running out of tries.
    for (int tries = 0; !ahead.place(8) && tries < 10000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ahead.done());
    // Without any page the loop at the end would have nothing to check and would pass for no
    // reason.
    ASSERT_FALSE(font->atlas().pages().empty());
    window.frames(engine, 3); // one upload ahead after each frame
    label->setActive(true);
    window.frames(engine, 1);

    const auto& uploads = device->uploadsDrawingLastFrame();
    // Looks for the atlas pages alone, so an unrelated upload in the same frame does not fail the
    // test.
    for (const auto& page : font->atlas().pages())
        EXPECT_EQ(std::count(uploads.textures.begin(), uploads.textures.end(), page.get()), 0)
            << "a page of the atlas was copied in the frame that first drew the text";
}

// Gives the two runs readable names in place of the default index.
INSTANTIATE_TEST_SUITE_P(AskedAheadOrNot, UploadAheadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AskedAhead" : "NotAskedAhead";
                         });

} // namespace
