/*
 * Checks that getshader gives each object a material of its own and lowers that material's clip
 * value by a fixed 0.001 per frame. Two objects start from one shared material, run side by side
 * for 90 frames, and then one is disturbed to show that the other is unaffected.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "objects/getshader.h"

using namespace engine;

namespace {

TEST(GetshaderTest, EachObjectDissolvesOnItsOwnMaterialAStepPerFrame) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    auto make = [&](const char* name) {
        GameObject* go = engine.scene().createGameObject(name);
        go->addComponent<MeshRenderer>()->setSharedMaterial(shared);
        return go->addComponent<getshader>();
    };
    getshader* a = make("a");
    getshader* b = make("b");
    ASSERT_NE(a->material, b->material);
    EXPECT_EQ(a->gameObject().getComponent<MeshRenderer>()->sharedMaterial(), a->material);
    EXPECT_EQ(a->material->shaderName, "Custom/dfs");
    EXPECT_EQ(a->material->getFloat("_Mode"), 3.0f);

    const float start = a->v;
    for (int frame = 0; frame < 60; ++frame) engine.runFrame(1.0f / 60.0f);
    // 60 frames lower the clip by 0.06, whatever the frame time.
    EXPECT_NEAR(a->material->getFloat("_Clip"), start - 0.06f, 1e-4f);
    // These frames last twice as long, yet 30 of them still lower the value by 0.03, which makes
    // 0.09 after 90.
    for (int frame = 0; frame < 30; ++frame) engine.runFrame(1.0f / 30.0f);
    EXPECT_NEAR(a->v, start - 0.09f, 1e-4f);
    // b was created beside a and dissolves on its own material.
    EXPECT_NEAR(b->material->getFloat("_Clip"), a->v, 1e-4f);
    // Moving a's value far off would show up in b if they shared state; b just takes its 91st
    // step.
    a->v = 5;
    engine.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(b->material->getFloat("_Clip"), start - 0.091f, 1e-4f);
}

} // namespace
