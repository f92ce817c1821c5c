// The cost of one engine frame with many live objects, each with one
// component that does a little work in update (turning and moving its
// transform), and of the same frame with a tween on every object.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

struct Drifter : Component {
    float phase = 0;
    void update() override {
        phase += time().deltaTime;
        Transform& t = transform();
        t.setLocalPosition(t.localPosition() + Vec3(0, std::sin(phase) * 0.01f, 0.01f));
    }
};

void populate(Engine& engine, int objects, bool withTweens) {
    for (int i = 0; i < objects; ++i) {
        GameObject* go = engine.scene().createGameObject("drifter");
        go->transform().setLocalPosition(Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)));
        go->addComponent<Drifter>()->phase = static_cast<float>(i) * 0.1f;
        if (withTweens) tween::scale(go->transform(), Vec3(2), 1).loops(-1, LoopType::Yoyo);
    }
    engine.runFrame(1.0f / 60); // starts every component outside the measured frames
}

void frame(benchmark::State& state, bool withTweens) {
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    populate(engine, objects, withTweens);
    for (auto _ : state) engine.runFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_Frame(benchmark::State& state) { frame(state, false); }
void BM_FrameWithTweens(benchmark::State& state) { frame(state, true); }

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
