/*
 * Instantiates one fixture template in different ways and checks the objects that come out. The
 * fixture gives each test a fresh engine with a parent that is moved and scaled, so a value kept
 * as local and the same value kept as world lead to different numbers. Components in the template
 * count their awake and enable calls or copy their fields during awake, which makes the order of
 * setup visible afterwards.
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

class InstantiateTest : public testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
        parent = engine.scene().createGameObject("Parent");
        // With this parent a local point p lies at (10, 0, 0) + 0.5 * p in the world; the numbers
        // in the placement tests follow from that.
        parent->transform().setLocalPosition({10, 0, 0});
        parent->transform().setLocalScale(Vec3(0.5f));
    }
    Engine engine;
    GameObject* parent = nullptr;
};

TEST_F(InstantiateTest, CopiesTheTreeAndNamesOnlyTheRootClone) {
    auto spinner = Resources::load<Template>("Obj/Spinner");
    ASSERT_NE(spinner, nullptr);
    GameObject* root = instantiate(spinner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Spinner(Clone)");
    EXPECT_EQ(root->tag(), "Obstacle");
    EXPECT_EQ(root->layer(), 3);
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().child(0)->gameObject().name(), "Blade");
    EXPECT_EQ(root->transform().child(1)->gameObject().name(), "Hidden");
    EXPECT_NE(root->transform().find("Hidden/Deep"), nullptr);

    // A second instance is a separate copy.
    GameObject* again = instantiate(spinner);
    EXPECT_NE(again, root);
    EXPECT_NE(&again->transform().child(0)->gameObject(), &root->transform().child(0)->gameObject());
}

// speedInAwake and labelInAwake hold what the component saw during awake, so template values
// written after it would fail here even if the fields end up right.
TEST_F(InstantiateTest, FieldValuesAreSetBeforeAwake) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/Spinner"));
    auto* mover = root->getComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->awakeCount, 1);
    EXPECT_FLOAT_EQ(mover->speedInAwake, 4.5f);
    EXPECT_EQ(mover->labelInAwake, "spin");
    EXPECT_EQ(mover->laps, 3);
}

TEST_F(InstantiateTest, LocalPlacementTakesTemplateValuesUnderTheParent) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/Spinner"), &parent->transform(), false);
    Transform& t = root->transform();
    EXPECT_EQ(t.parent(), &parent->transform());
    EXPECT_TRUE(math::approximately(t.localPosition(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::approximately(t.localScale(), Vec3(2)));
    // x is 10 + 0.5 * 1 = 10.5, y is 0.5 * 2 = 1 and z is 0.5 * 3 = 1.5.
    EXPECT_TRUE(math::approximately(t.position(), Vec3(10.5f, 1, 1.5f)));
    EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
}

TEST_F(InstantiateTest, WorldPlacementKeepsTemplateValuesAsWorldValues) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/Spinner"), &parent->transform(), true);
    Transform& t = root->transform();
    EXPECT_EQ(t.parent(), &parent->transform());
    EXPECT_TRUE(math::approximately(t.position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::approximately(t.lossyScale(), Vec3(2)));
    // The local position is worked back from the parent: (1 - 10) / 0.5 = -18, 2 / 0.5 = 4, 3 /
    // 0.5 = 6.
    EXPECT_TRUE(math::approximately(t.localPosition(), Vec3(-18, 4, 6)));
    // Children keep their local values under the root either way.
    EXPECT_TRUE(math::approximately(t.child(0)->localPosition(), Vec3(0, 1, 0)));
}

// The position given is a world one even with a parent passed; taken as local, (5, 6, 7) would end
// at (12.5, 3, 3.5).
TEST_F(InstantiateTest, PositionAndRotationOverloadPlacesTheRootInTheWorld) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/Spinner"), Vec3(5, 6, 7),
                                   math::euler(0, 0, 45), &parent->transform());
    EXPECT_TRUE(math::approximately(root->transform().position(), Vec3(5, 6, 7)));
    EXPECT_NEAR(root->transform().eulerAngles().z, 45, 1e-3);
}

TEST_F(InstantiateTest, InactiveObjectsStayInactiveAndAwakeOnActivation) {
    GameObject* root = instantiate(Resources::load<Template>("Obj/Spinner"));
    GameObject& blade = root->transform().child(0)->gameObject();
    GameObject& hidden = root->transform().child(1)->gameObject();
    GameObject& deep = hidden.transform().child(0)->gameObject();
    EXPECT_EQ(blade.getComponent<TestProbe>()->awakeCount, 1);
    EXPECT_FALSE(hidden.activeSelf());
    // Deep's own flag is on; its inactive parent holds it back, so it has not woken either.
    EXPECT_TRUE(deep.activeSelf());
    EXPECT_EQ(hidden.getComponent<TestProbe>()->awakeCount, 0);
    EXPECT_EQ(deep.getComponent<TestProbe>()->awakeCount, 0);

    // Switching on the parent reaches down the tree: Deep is enabled without a call of its own.
    hidden.setActive(true);
    EXPECT_EQ(hidden.getComponent<TestProbe>()->awakeCount, 1);
    EXPECT_EQ(deep.getComponent<TestProbe>()->enableCount, 1);
}

// The result of a failed load can be handed straight on: a null template yields null with or
// without a parent.
TEST_F(InstantiateTest, NullTemplateGivesNull) {
    EXPECT_EQ(instantiate(nullptr), nullptr);
    EXPECT_EQ(instantiate(Resources::load<Template>("Obj/NoSuchTemplate"), &parent->transform()), nullptr);
}

} // namespace
