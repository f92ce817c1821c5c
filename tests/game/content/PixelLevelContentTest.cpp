// The shipped Pixel levels: the names the Pixel level controller looks up,
// the keys the chest needs, and hammers that swing back and forth.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "objects/Hammer_PixelBall.h"
#include "objects/Key_PixelBall.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Levels are numbered from 1 up to this count, and the first test also expects the number after it
// to load nothing, so a new level file and this value have to change together.
constexpr int kPixelLevels = 53;

class PixelLevelContentTest : public testing::Test {
protected:
    PixelLevelContentTest() {
        useShippedGame();
        engine.app().dataDir = dir.path().string();
        engine.subsystem<engine::PhysicsWorld>();
    }
    // Returns null when the template does not load, so each caller asserts before using the
    // result. A made level stays in the scene until it is handed to drop.
    GameObject* level(int n) {
        auto source = engine::Resources::load<const engine::Template>("my_levels/my_pixel_levels/pixelLevel_" +
                                                                      std::to_string(n));
        return source ? engine::instantiate(source) : nullptr;
    }
    // Destruction only completes at the end of a frame, so a frame of zero length is run at once.
    // Without it the old level would still be in the scene when the next one is made.
    void drop(GameObject* made) {
        engine::destroy(made);
        engine.runFrame(0.0f);
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives everything
    // that may still use it as the data directory.
    TempDir dir;
    engine::Engine engine;
};

TEST_F(PixelLevelContentTest, EveryLevelHasItsStartUfoDieMarkerCameraPointAndAnchors) {
    for (int n = 1; n <= kPixelLevels; ++n) {
        const std::string where = "pixel level " + std::to_string(n);
        GameObject* made = level(n);
        ASSERT_NE(made, nullptr) << where;
        const Transform& root = made->transform();
        const Transform* start = root.find("PointRoot/Point_Start");
        const Transform* ufo = root.find("PointRoot/UFO");
        const Transform* die = root.find("PointRoot/Point_Die");
        ASSERT_TRUE(start && ufo && die) << where;
        EXPECT_NE(start->find("StartStop"), nullptr) << where;
        EXPECT_NE(root.find("PointRoot/CameraPoint"), nullptr) << where;
        EXPECT_NE(root.find("ResetRoot"), nullptr) << where;
        EXPECT_EQ(ufo->gameObject().tag(), "Collision_Win") << where;
        const auto* goal = ufo->gameObject().getComponent<engine::BoxCollider>();
        ASSERT_NE(goal, nullptr) << where;
        EXPECT_FALSE(goal->isTrigger()) << where << ": the ball wins on touching the UFO's pad";
        // The die marker must lie more than 5 units below the lower of the two points: with the
        // start at height 2 and the UFO at -10, it has to be below -15.
        EXPECT_LT(die->position().y, std::min(start->position().y, ufo->position().y) - 5) << where;
        const Transform* path = root.find("BotPath");
        ASSERT_NE(path, nullptr) << where;
        EXPECT_FALSE(path->gameObject().activeSelf()) << where << ": the bot's markers stay hidden";
        EXPECT_GT(path->childCount(), 5) << where;
        drop(made);
    }
    EXPECT_EQ(engine::Resources::load<const engine::Template>("my_levels/my_pixel_levels/pixelLevel_" +
                                                              std::to_string(kPixelLevels + 1)),
              nullptr);
}

TEST_F(PixelLevelContentTest, KeysComeInThreesNowAndThenButNotInTheFirstThreeLevels) {
    std::vector<int> keys;
    for (int n = 1; n <= kPixelLevels; ++n) {
        GameObject* made = level(n);
        ASSERT_NE(made, nullptr);
        keys.push_back(static_cast<int>(made->getComponentsInChildren<Key_PixelBall>(true).size()));
        drop(made);
    }
    // A chest takes three keys, so two at most over these levels means that none can open before
    // the fourth.
    EXPECT_LE(keys[0] + keys[1] + keys[2], 2);
    // A player who takes every key opens a chest every few levels.
    int held = 0, chests = 0;
    // Keys beyond the third are dropped when a chest opens, not carried over: levels with 2 and 2
    // keys give one chest and leave 0 held, not 1.
    for (int k : keys)
        if ((held += k) >= 3) held = 0, ++chests;
    EXPECT_GE(chests, 5);
}

TEST_F(PixelLevelContentTest, EveryHammerReversesWithinItsFirstSwing) {
    int hammers = 0;
    for (int n = 1; n <= kPixelLevels; ++n) {
        GameObject* made = level(n);
        ASSERT_NE(made, nullptr);
        const auto found = made->getComponentsInChildren<Hammer_PixelBall>(true);
        if (found.empty()) {
            drop(made);
            continue;
        }
        // The vectors below run parallel to this one, so index i means the same hammer in all of
        // them.
        std::vector<engine::Ref<Hammer_PixelBall>> swinging(found.begin(), found.end());
        std::vector<int> reversals(swinging.size(), 0);
        std::vector<float> widest(swinging.size(), 0);
        std::vector<engine::Quat> rest;
        // The rest poses are taken before the first frame runs, because every later angle is
        // measured from them.
        for (auto& h : swinging) rest.push_back(h->transform().rotation());
        // A swing from the rest pose to an end takes under a second, and a
        // hammer turned only about Z reverses about 47 degrees out (a step more at speed).
        for (int frame = 0; frame < 75; ++frame) {
            // The direction flags are copied before the frame and compared after it, so a flag
            // that differs counts as one reversal.
            std::vector<bool> before;
            for (auto& h : swinging) before.push_back(h->left);
            // 75 frames of 1/60 s make 1.25 s, enough for the swing of under a second from rest to
            // an end.
            engine.runFrame(1.0f / 60.0f);
            for (size_t i = 0; i < swinging.size(); ++i) {
                reversals[i] += swinging[i]->left != before[i];
                widest[i] = std::max(widest[i], engine::math::angle(rest[i], swinging[i]->transform().rotation()));
            }
        }
        for (size_t i = 0; i < swinging.size(); ++i) {
            const std::string where = "pixel level " + std::to_string(n) + ": " + swinging[i]->gameObject().name();
            EXPECT_GE(reversals[i], 1) << where << " never reverses";
            // The limit leaves 8 degrees above the expected 47 for the overshoot of the last step.
            EXPECT_LT(widest[i], 55.0f) << where << " swings past its ends";
        }
        hammers += static_cast<int>(swinging.size());
        drop(made);
    }
    // Levels without hammers are skipped above, so this keeps the test from passing when no
    // hammers are found at all.
    EXPECT_GT(hammers, 10);
}

} // namespace
