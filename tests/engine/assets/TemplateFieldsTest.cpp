/*
 * Checks that values written in a template reach component fields with the right type and
 * conversion, that resource fields hold the same cached objects a direct load gives, and that a
 * disabled component is still awakened. Each test instantiates Obj/AllFields, after the fixture
 * has registered the component types and set the roots.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/Engine.h"

using namespace engine;
using namespace assets_test;

namespace {

class TemplateFieldsTest : public testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
    }
    Engine engine;
};

TEST_F(TemplateFieldsTest, EveryKindOfFieldIsReadFromTheTemplate) {
    LogCapture log;
    GameObject* root = instantiate(Resources::load<Template>("Obj/AllFields"));
    ASSERT_NE(root, nullptr);
    // front() on an empty list would be undefined, but GoogleTest evaluates the streamed part only
    // when the check fails, and then there is an error to show.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    auto* f = root->getComponent<TestAllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, -7);
    EXPECT_FLOAT_EQ(f->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(f->precise, 2.5e-9);
    EXPECT_EQ(f->text, "hello");
    EXPECT_EQ(f->size, Vec2(3, 4));
    EXPECT_EQ(f->axis, Vec3(0, 1, 0));
    // Byte channels are divided by 255, so 128 becomes about 0.502 and 64 about 0.251. The
    // tolerance absorbs float rounding.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(f->tint, Vec4(1, 128 / 255.0f, 0, 64 / 255.0f), 1e-6f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(f->shade, Vec4(0.1f, 0.2f, 0.3f, 1), 1e-6f)));
    EXPECT_NEAR(math::angle(f->turn, math::euler(0, 90, 0)), 0, 1e-2);
    EXPECT_EQ(f->weights, (std::vector<float>{1, 2.5f, 4}));
    EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->mode, TestMode::Fast);
    // The field starts as Fast, so Slow shows that a value was written over the default.
    EXPECT_EQ(f->fallbackMode, TestMode::Slow);
    // setPower doubles its argument, so 18 comes from a 9.
    EXPECT_FLOAT_EQ(f->power, 18); // through the setter
    // The field starts with a 1 by 1 texture, so null means it was cleared, not passed over.
    EXPECT_EQ(f->none, nullptr);
}

TEST_F(TemplateFieldsTest, ResourceFieldsShareTheCachedObjects) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/AllFields"));
    auto* f = root->getComponent<TestAllFields>();
    auto texture = Resources::load<Texture>("Images/dot");
    ASSERT_NE(texture, nullptr);
    // Comparing shared_ptr values compares addresses, so an equal picture in a second object would
    // fail.
    EXPECT_EQ(f->picture, texture);
    ASSERT_NE(f->icon, nullptr);
    EXPECT_EQ(f->icon, Resources::load<Sprite>("Images/dot"));
    EXPECT_EQ(f->icon->texture, texture);
    EXPECT_EQ(f->icon->pixelSize(), Vec2(2, 2));
    EXPECT_EQ(texture->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->getPixel(1, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(f->spawn, Resources::load<Template>("Pieces/Coin"));
    // Loaded through a loader another module registered for its own type.
    ASSERT_NE(f->note, nullptr);
    EXPECT_EQ(f->note->words, "a note for the custom loader\n");
}

TEST_F(TemplateFieldsTest, DisabledComponentAwakesButIsNotEnabled) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/AllFields"));
    auto* probe = root->getComponent<TestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(probe->enableCount, 0);
}

} // namespace
