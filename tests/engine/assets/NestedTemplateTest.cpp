/*
 * Instantiates a track template that contains two copies of a coin template and checks how the
 * pieces are put together. The fixture registers the types, sets the roots and makes a moved and
 * scaled parent for the placement checks. Components in the templates record what they saw in
 * awake, so the tests can tell whether values and references were in place by then. References are
 * checked against the objects of the same copy, and again after a target is destroyed.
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

class NestedTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        useFixtureRoots();
        parent = engine.scene().createGameObject("Parent");
        parent->transform().setLocalPosition({10, 0, 0});
        parent->transform().setLocalScale(Vec3(0.5f));
    }
    // The result of find is dereferenced at once, so the path has to exist under root.
    GameObject& child(GameObject* root, const char* path) {
        return root->transform().find(path)->gameObject();
    }

    Engine engine;
    GameObject* parent = nullptr;
};

TEST_F(NestedTemplateTest, PiecesBringTheirComponentsChildrenAndValuesWithOverrides) {
    GameObject* track = instantiate(Resources::load<Template>("Obj/Track"), &parent->transform());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->name(), "Track(Clone)"); // unnamed root: the file's name
    ASSERT_EQ(track->transform().childCount(), 3);
    GameObject& coin1 = track->transform().child(1)->gameObject();
    GameObject& coin2 = track->transform().child(2)->gameObject();
    EXPECT_EQ(coin1.name(), "Coin_1");
    EXPECT_EQ(coin2.name(), "Coin_2");
    EXPECT_EQ(coin1.tag(), "Collision_Coin");
    // Overridden position, the piece's own scale and rotation otherwise.
    EXPECT_TRUE(math::approximately(coin1.transform().localPosition(), Vec3(1, 0, 0)));
    EXPECT_NEAR(coin2.transform().localEulerAngles().y, 45, 1e-3);
    EXPECT_TRUE(coin1.activeSelf());
    EXPECT_FALSE(coin2.activeSelf());

    auto* mover = coin1.getComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->labelInAwake, "coin");
    EXPECT_TRUE(math::approximately(child(track, "Coin_1/Model").transform().localScale(), Vec3(1, 0.2f, 1)));
    EXPECT_EQ(coin2.getComponent<TestMover>()->awakeCount, 0); // inactive: not yet awake
}

TEST_F(NestedTemplateTest, BothPlacementRulesApplyToTheWholeTree) {
    auto source = Resources::load<Template>("Obj/Track");
    GameObject* local = instantiate(source, &parent->transform(), false);
    GameObject* world = instantiate(source, &parent->transform(), true);
    // Track's root sits at the origin: local (0,0,0) under the parent, or the world origin.
    EXPECT_TRUE(math::approximately(local->transform().position(), Vec3(10, 0, 0)));
    // The coin's local x of 1 is halved by the parent: 10 + 0.5 * 1 = 10.5.
    EXPECT_TRUE(math::approximately(child(local, "Coin_1").transform().position(), Vec3(10.5f, 0, 0)));
    EXPECT_TRUE(math::approximately(world->transform().position(), Vec3(0, 0, 0)));
    // Placed by world values, the root gets the local x (0 - 10) / 0.5 = -20 and the parent's
    // scale is cancelled, so the coin stays at x 1.
    EXPECT_TRUE(math::approximately(child(world, "Coin_1").transform().position(), Vec3(1, 0, 0)));
    EXPECT_TRUE(
        math::approximately(child(world, "PointRoot/StartPoint").transform().position(), Vec3(0, 0, -5)));
}

// Two copies of one template are made so that a reference bound to the wrong copy would show: the
// links of a must lead into a, those of b into b.
TEST_F(NestedTemplateTest, ReferencesResolveInsideTheirOwnInstance) {
    GameObject* a = instantiate(Resources::load<Template>("Obj/Track"));
    GameObject* b = instantiate(Resources::load<Template>("Obj/Track"));
    auto* linker = a->getComponent<TestLinker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->target, &child(a, "PointRoot/StartPoint"));
    EXPECT_EQ(linker->pivot, &child(a, "PointRoot").transform());
    EXPECT_EQ(linker->mover, child(a, "Coin_1").getComponent<TestMover>());
    EXPECT_EQ(linker->self.get(), a);
    EXPECT_EQ(linker->probe.get(), child(a, "Coin_1/Model").getComponent<TestProbe>());
    // The third entry is null and keeps its place in the list.
    EXPECT_EQ(linker->list, (std::vector<GameObject*>{&child(a, "Coin_1"), &child(a, "Coin_2"), nullptr}));
    // Set before any awake: the root saw the coin's fields in its own awake.
    EXPECT_TRUE(linker->targetInAwake);
    EXPECT_EQ(linker->moverLabelInAwake, "coin");
    // The second copy points at its own objects.
    EXPECT_EQ(b->getComponent<TestLinker>()->target, &child(b, "PointRoot/StartPoint"));

    // A piece's "#" paths are relative to the piece's root.
    auto* coinLinker = child(a, "Coin_1").getComponent<TestLinker>();
    EXPECT_EQ(coinLinker->target, &child(a, "Coin_1/Model"));
    EXPECT_EQ(coinLinker->self.get(), &child(a, "Coin_1"));
}

// The probe sits on Coin_1/Model, so it goes along with its destroyed parent, while self names the
// root, which stays. A frame is run first so that the destroy is carried out before the references
// are read.
TEST_F(NestedTemplateTest, ReferencesReadNullOnceTheTargetIsDestroyed) {
    GameObject* a = instantiate(Resources::load<Template>("Obj/Track"));
    auto* linker = a->getComponent<TestLinker>();
    engine.scene().destroy(&child(a, "Coin_1"));
    engine.runFrame(0.02f);
    EXPECT_EQ(linker->probe.get(), nullptr);
    EXPECT_EQ(linker->self.get(), a);
}

} // namespace
