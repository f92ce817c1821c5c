/*
 * Checks the local-scale tween on an engine of its own, running frames of a fixed length and
 * reading the transform afterwards. One case samples an endless Yoyo tween after each frame, the
 * other lets a Restart tween with a loop count run past its end.
 */
#include "core/MyTool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MyToolTest : public testing::Test {
protected:
    engine::Engine engine;
    engine::Transform& trans = engine.scene().createGameObject("Pulse")->transform();

    // Runs frames of 0.125 s and returns the local scale's x after each.
    std::vector<float> scaleAfterFrames(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.runFrame(0.125f);
            out.push_back(trans.localScale().x);
        }
        return out;
    }
};

TEST_F(MyToolTest, ScalesLinearlyBackAndForthForEver) {
    engine::Tween pulse =
        MyTool::TweenLocalScale(trans, engine::Vec3(2.0f), 0.5f, -1, engine::LoopType::Yoyo);
    const std::vector<float> xs = scaleAfterFrames(12);

    // Four frames per half-cycle from 1 to 2 and back, evenly spaced.
    const std::vector<float> expected{1.25f, 1.5f, 1.75f, 2.0f, 1.75f, 1.5f,
                                      1.25f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "frame " << i + 1;
    EXPECT_TRUE(pulse.isActive());
}

TEST_F(MyToolTest, StopsAfterTheGivenNumberOfLoops) {
    engine::Tween grow =
        MyTool::TweenLocalScale(trans, engine::Vec3(3.0f, 2.0f, 1.0f), 0.25f, 2, engine::LoopType::Restart);
    // Two loops of 0.25 s last 0.5 s, which is four frames of 0.125 s. The two further frames
    // check that the finished tween leaves the scale on its target.
    scaleAfterFrames(6);
    EXPECT_FALSE(grow.isActive());
    EXPECT_TRUE(grow.isComplete());
    EXPECT_NEAR(trans.localScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(trans.localScale().y, 2.0f, 1e-4f);
}

} // namespace
