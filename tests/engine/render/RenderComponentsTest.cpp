/*
 * Writes small JSON assets to a test folder, loads them through Resources and checks the render
 * components, materials and meshes that result. The fixture registers the component types and
 * writes the shared files before each test; a test then instantiates the template or loads a
 * single asset. Problems met while loading collect in the errors list, which the tests read to see
 * that good files report nothing and bad ones name the faulty place.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"
#include "support/AssetFolder.h"

using namespace engine;

namespace {

class RenderComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // The template names its components by type string, so the types have to be registered
        // before it is instantiated.
        registerRenderComponents(ComponentRegistry::instance());
        write("Materials/Gold.json",
              R"({"shader": "Standard", "color": "#FFCC00", "floats": {"_Glossiness": 0.8}})");
        write("Meshes/Tri.json", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
                                     "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]],
                                     "subMeshes": [[0, 1, 2]]})");
        // Index 7 points past the three vertices; the test of broken files expects the report to
        // lead to exactly this entry.
        write("Meshes/Broken.json",
              R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "subMeshes": [[0, 1, 7]]})");
        // The renderer takes one material by path and one written inline, because the two are
        // shared differently: the path gives the same Material to all users, the inline one
        // belongs to each instance.
        write("Obj/Thing.json", R"({
            "components": [
                {"type": "MeshFilter", "fields": {"mesh": "sphere"}},
                {"type": "MeshRenderer", "fields": {"castShadows": false, "materials": [
                    "Materials/Gold",
                    {"shader": "Custom/dfs", "color": [1, 0, 0, 1], "floats": {"_Mode": 3}}]}},
                {"type": "Camera", "fields": {"fieldOfView": 75, "clearFlags": "SolidColor",
                                              "backgroundColor": "#102030"}},
                {"type": "Light", "fields": {"intensity": 1.5, "shadows": false}},
                {"type": "ParticleEmitter", "fields": {"burstCount": 12, "startSize": [0.5, 0.75],
                                                       "seed": 7, "looping": true}}
            ],
            "children": [{"name": "Piece", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/Tri"}}]}]
        })");
    }
    void write(const char* path, const char* text) { assets.write(path, text); }

    Engine engine;
    AssetFolder assets;
    // A reference into assets, so it must be declared after it: members are initialised in
    // declaration order.
    std::vector<std::string>& errors = assets.errors;
};

TEST_F(RenderComponentsTest, TemplateBuildsRenderComponentsWithTheirFields) {
    GameObject* thing = instantiate(Resources::load<Template>("Obj/Thing"));
    ASSERT_NE(thing, nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(thing->getComponent<MeshFilter>()->sharedMesh(), PrimitiveMesh::named("sphere"));

    auto* renderer = thing->getComponent<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    const auto& gold = renderer->sharedMaterials()[0];
    EXPECT_EQ(gold, Resources::load<Material>("Materials/Gold")); // shared by path
    // The hex digits CC are 204, and 204 / 255 = 0.8, which gives the green channel of #FFCC00.
    EXPECT_TRUE(math::approximately(Vec3(gold->color), Vec3(1, 0.8f, 0), 1e-3f));
    EXPECT_FLOAT_EQ(gold->getFloat("_Glossiness"), 0.8f);
    const auto& inline_ = renderer->sharedMaterials()[1];
    EXPECT_EQ(inline_->shaderName, "Custom/dfs");
    EXPECT_FLOAT_EQ(inline_->getFloat("_Mode"), 3);
    EXPECT_FLOAT_EQ(inline_->getFloat("_Clip"), 1); // the shader's default
    EXPECT_FALSE(renderer->castShadows);

    auto* camera = thing->getComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 75);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
    // z is the blue channel: the last pair of #102030 is 0x30 = 48, so about 0.188.
    EXPECT_NEAR(camera->backgroundColor().z, 0x30 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(thing->getComponent<Light>()->intensity, 1.5f);
    EXPECT_FALSE(thing->getComponent<Light>()->shadows);
    auto* emitter = thing->getComponent<ParticleEmitter>();
    EXPECT_EQ(emitter->burstCount, 12);
    EXPECT_EQ(emitter->startSize, Vec2(0.5f, 0.75f));
    EXPECT_EQ(emitter->seed, 7u);
    EXPECT_TRUE(emitter->looping);

    auto tri = thing->transform().find("Piece")->gameObject().getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->vertexCount(), 3);
    EXPECT_EQ(tri->colors()[1], Vec4(0, 1, 0, 1));
    // No normals in the file: computed from the triangle, facing its front.
    EXPECT_TRUE(math::approximately(tri->normals()[0], Vec3(0, 0, -1)));
}

TEST_F(RenderComponentsTest, InlineMaterialsAreEachInstancesOwn) {
    auto source = Resources::load<Template>("Obj/Thing");
    GameObject* a = instantiate(source);
    GameObject* b = instantiate(source);
    // Slot 1 is the inline material; slot 0 comes from a path and would be the same object in both
    // instances.
    auto ma = a->getComponent<MeshRenderer>()->sharedMaterials()[1];
    auto mb = b->getComponent<MeshRenderer>()->sharedMaterials()[1];
    EXPECT_NE(ma, mb);
    // Writing to one instance must leave the other at the shader's default of 1.
    ma->setFloat("_Clip", 0.2f);
    EXPECT_FLOAT_EQ(mb->getFloat("_Clip"), 1);
}

TEST_F(RenderComponentsTest, BrokenMeshFileIsReportedWithItsPlaceAndLoadsAsNull) {
    EXPECT_EQ(Resources::load<Mesh>("Meshes/Broken"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.json"), std::string::npos);
    // The path counts from zero: sub-mesh 0, entry 2, which is where the 7 stands.
    EXPECT_NE(errors[0].find("/subMeshes/0/2"), std::string::npos) << errors[0];
}

TEST_F(RenderComponentsTest, MaterialFileWithABadValueKeepsTheRest) {
    write("Materials/Odd.json", R"({"shader": "Unlit/Transparent", "color": "orange", "floats": {"_A": 2}})");
    auto odd = Resources::load<Material>("Materials/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->shaderName, "Unlit/Transparent");
    // The word "orange" is not accepted as a colour, so the material stays white, while the shader
    // name and the float from the same file still apply.
    EXPECT_EQ(odd->color, Vec4(1));
    EXPECT_FLOAT_EQ(odd->getFloat("_A"), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/color"), std::string::npos) << errors[0];
}

} // namespace
