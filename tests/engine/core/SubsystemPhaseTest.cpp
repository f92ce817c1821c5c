#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

template <int Order> struct Logged : Subsystem {
    explicit Logged(Engine&) {}
    int order() const override { return Order; }
    void update(float) override { journal.push_back("update " + std::to_string(Order)); }
    void render() override { journal.push_back("render " + std::to_string(Order)); }
};

// Makes one subsystem placed before it and one after it on its first render,
// as the renderer makes its settings on first use.
struct Maker : Subsystem {
    explicit Maker(Engine& e) : engine(e) {}
    int order() const override { return 10; }
    void render() override {
        journal.push_back("render 10");
        engine.subsystem<Logged<0>>();
        engine.subsystem<Logged<20>>();
    }
    Engine& engine;
};

TEST(SubsystemPhaseTest, OneMadeDuringAPhaseJoinsFromItsPlaceAndNoneRunsTwice) {
    journal.clear();
    Engine engine;
    engine.subsystem<Maker>();
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"render 10", "render 20"}));
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update 0", "update 20", "render 0", "render 10", "render 20"}));
}

} // namespace
