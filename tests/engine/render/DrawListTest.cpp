#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

TEST(MaterialTest, TransparencyFollowsTheShaderAndItsMode) {
    struct Case {
        const char* shader;
        float mode; // negative: left at the shader's default
        bool transparent;
    };
    for (Case c : {Case{"Standard", -1, false}, Case{"Standard", 1, false}, Case{"Standard", 2, true},
                   Case{"Standard", 3, true}, Case{"Custom/dfs", -1, false}, Case{"Custom/dfs", 3, true},
                   Case{"Unlit/Transparent", -1, true}, Case{"Unlit/Texture", 3, false},
                   Case{"UI/Default", 3, false}, Case{"No/Such shader", 3, true}}) {
        Material m(c.shader);
        if (c.mode >= 0) m.setFloat("_Mode", c.mode);
        EXPECT_EQ(m.isTransparent(), c.transparent) << c.shader << " _Mode " << c.mode;
    }
    // Back to opaque, and a copy keeps what its source was.
    Material m("Standard");
    m.setFloat("_Mode", 3);
    Material copy(m);
    m.setFloat("_Mode", 0);
    EXPECT_FALSE(m.isTransparent());
    EXPECT_TRUE(copy.isTransparent());
    EXPECT_EQ(copy.shaderKind(), ShaderKind::Lit);
    EXPECT_EQ(Material("Custom/dfs").shaderKind(), ShaderKind::Dissolve);
}

// A camera looking at a row of boxes; the frame is built headless.
class DrawListTest : public testing::Test {
protected:
    DrawListTest() {
        GameObject* camera = engine.scene().createGameObject("Camera");
        camera->addComponent<Camera>();
        camera->transform().setPosition({0, 0, -10});
        engine.subsystem<Renderer>();
    }
    std::shared_ptr<Material> box(float x, std::shared_ptr<Material> material) {
        GameObject* go = engine.scene().createGameObject("Box");
        go->transform().setPosition({x, 0, 0});
        go->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::named("box"));
        go->addComponent<MeshRenderer>()->setSharedMaterial(material);
        return material;
    }
    const CameraView& view() {
        engine.runFrame(1.0f / 60.0f);
        return Renderer::get().lastFrame().cameras.at(0);
    }
    Engine engine;
};

// A material made transparent after it was first drawn moves to the
// blended list in the next frame, and back.
TEST_F(DrawListTest, AMaterialChangingItsModeChangesListInTheNextFrame) {
    auto glass = box(-1, std::make_shared<Material>("Standard"));
    box(1, std::make_shared<Material>("Standard"));
    EXPECT_EQ(view().opaque.size(), 2u);
    EXPECT_EQ(view().transparent.size(), 0u);

    glass->setFloat("_Mode", 3);
    ASSERT_EQ(view().transparent.size(), 1u);
    EXPECT_EQ(view().transparent[0].material, glass);
    EXPECT_EQ(view().opaque.size(), 1u);

    glass->setFloat("_Mode", 0);
    EXPECT_EQ(view().opaque.size(), 2u);
    EXPECT_TRUE(view().transparent.empty());
}

// A frame built into the storage of an earlier, different one is the same
// as one built from nothing.
TEST_F(DrawListTest, AFrameBuiltOverAnEarlierOneEqualsAFreshOne) {
    auto red = std::make_shared<Material>("Standard");
    auto blue = std::make_shared<Material>("Unlit/Texture");
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    for (int i = 0; i < 6; ++i) box(static_cast<float>(i) - 3, i % 2 ? red : blue);
    GameObject* last = engine.scene().createGameObject("Glass");
    last->addComponent<MeshFilter>()->setSharedMesh(PrimitiveMesh::named("box"));
    last->addComponent<MeshRenderer>()->setSharedMaterials({glass, red});
    engine.runFrame(1.0f / 60.0f);

    auto summary = [](const RenderFrame& frame) {
        std::vector<std::string> out;
        for (const CameraView& v : frame.cameras)
            for (const auto* list : {&v.opaque, &v.transparent}) {
                out.push_back("list");
                for (const MeshDraw& d : *list) {
                    std::string line = d.material->shaderName + " at " + std::to_string(d.model[3].x) + ":";
                    for (int s : d.subMeshes) line += " " + std::to_string(s);
                    out.push_back(line);
                }
            }
        return out;
    };
    RenderFrameBuilder builder;
    auto build = [&](RenderFrame& into) {
        builder.build(engine.scene(), engine.subsystem<RenderSettings>(), 540, 960, {}, into);
    };
    RenderFrame reused;
    build(reused);
    // Fewer objects the second time: the first frame's lists were longer.
    for (GameObject* go : engine.scene().findGameObjectsWithTag("Untagged"))
        if (go->name() == "Box" && go->transform().position().x < 0) engine.scene().destroy(go);
    engine.runFrame(1.0f / 60.0f);
    build(reused);
    RenderFrame fresh;
    build(fresh);
    EXPECT_EQ(summary(reused), summary(fresh));
    EXPECT_EQ(summary(fresh).size(), 2u + 4u); // two lists; three boxes, and the glass (one sub-mesh)
}

// The opaque list is grouped by shader, then material; a builder that keeps
// the last frame's order drops it once materials change places.
TEST_F(DrawListTest, OpaqueDrawsRegroupWhenMaterialsChangePlaces) {
    auto lit = std::make_shared<Material>("Standard");
    auto unlit = std::make_shared<Material>("Unlit/Texture");
    for (int i = 0; i < 4; ++i) box(static_cast<float>(i), i % 2 ? unlit : lit);
    auto order = [](const RenderFrame& frame) {
        std::vector<std::string> out;
        for (const MeshDraw& d : frame.cameras.at(0).opaque)
            out.push_back(d.material->shaderName + " at " + std::to_string(d.model[3].x));
        return out;
    };
    RenderFrameBuilder builder;
    auto build = [&](RenderFrameBuilder& with) {
        RenderFrame frame;
        with.build(engine.scene(), engine.subsystem<RenderSettings>(), 540, 960, {}, frame);
        return order(frame);
    };
    const std::vector<std::string> first = build(builder);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(build(builder), first); // nothing changed

    // The boxes at 0 and 1 swap materials; the count of draws stays.
    for (MeshRenderer* r : engine.scene().findObjectsOfType<MeshRenderer>()) {
        const float x = r->transform().position().x;
        if (x == 0) r->setSharedMaterial(unlit);
        if (x == 1) r->setSharedMaterial(lit);
    }
    RenderFrameBuilder fresh;
    const std::vector<std::string> expected = build(fresh);
    EXPECT_EQ(build(builder), expected);
    EXPECT_NE(expected, first);
    const auto kindOf = [&](const std::string& line) { return line.starts_with("Standard") ? 0 : 1; };
    EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(),
                               [&](const auto& a, const auto& b) { return kindOf(a) < kindOf(b); }));
}

} // namespace
