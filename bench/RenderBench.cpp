// The cost of drawing a frame: a scene of 500 lit meshes under one shadowed
// light and a sky, with a 200-element UI over it, in a real GL window (under
// Xvfb that is Mesa's software rasteriser), before and after combining the
// meshes; and the cost of building the same frame without drawing it, as a
// headless run does. The argument picks the meshes: 0 the five rounded
// primitives in turn (about 300k triangles), 1 boxes only (6k triangles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <epoxy/gl.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Fills an engine scene with a grid of meshes and a UI, then times whole frames of it with or
// without a window. buildScene returns the parent of the meshes, which combine can fold into a
// single mesh on that parent. windowedFrames opens the backend first, then builds, combines if
// asked, warms up and measures; the headless benchmark runs the same scene with no backend.
constexpr int kMeshes = 500;
constexpr int kUiElements = 200;
constexpr int kMaterials = 10;

GameObject* buildScene(Engine& engine, bool boxesOnly) {
    Camera* camera = engine.scene().createGameObject("Camera3D")->addComponent<Camera>();
    camera->transform().setPosition(Vec3(0, 14, -22));
    camera->transform().lookAt(Vec3(0, 0, 8));
    engine.scene().createGameObject("Sun")->addComponent<Light>()->transform().setRotation(
        math::euler(50, 30, 0));
    RenderSettings::get().skybox = std::make_shared<Material>("Skybox/Gradient");

    std::vector<std::shared_ptr<Material>> materials;
    // Red rises from 0.3 to 0.93 and green falls from 0.8 to 0.35, so all ten materials differ.
    for (int i = 0; i < kMaterials; ++i) {
        auto m = std::make_shared<Material>("Standard");
        m->color = Vec4(0.3f + 0.07f * static_cast<float>(i), 0.8f - 0.05f * static_cast<float>(i), 0.6f, 1);
        materials.push_back(m);
    }
    const char* shapes[] = {"sphere", "box", "capsule", "cylinder", "torus"};
    GameObject* group = engine.scene().createGameObject("Level");
    // Left empty here: combine fills this filter and renderer, and fetches them without a check.
    group->addComponent<MeshFilter>();
    group->addComponent<MeshRenderer>();
    for (int i = 0; i < kMeshes; ++i) {
        GameObject* go = engine.scene().createGameObject("Piece", &group->transform());
        // 25 columns by 20 rows, 1.2 apart: piece 499 is column 24, row 19, at x = 13.8 and z =
        // 22.8.
        go->transform().setLocalPosition(
            Vec3(static_cast<float>(i % 25) * 1.2f - 15, 0.5f, static_cast<float>(i / 25) * 1.2f));
        go->transform().setLocalEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
        go->transform().setLocalScale(Vec3(0.8f));
        // Five shapes against ten materials: material 3 only ever meets shape 3, so there are ten
        // mesh and material pairs, not fifty.
        go->addComponent<MeshFilter>()->setSharedMesh(
            PrimitiveMesh::named(boxesOnly ? "box" : shapes[i % 5]));
        go->addComponent<MeshRenderer>()->setSharedMaterial(materials[static_cast<size_t>(i % kMaterials)]);
    }

    GameObject* canvasObject = engine.scene().createGameObject("Canvas");
    canvasObject->addComponent<RectTransform>();
    canvasObject->addComponent<Canvas>();
    for (int i = 0; i < kUiElements; ++i) {
        GameObject* go = engine.scene().createGameObject("Widget", &canvasObject->transform());
        go->addComponent<RectTransform>()->setSizeDelta(Vec2(90, 60));
        go->transform().setLocalPosition(
            Vec3(static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 80 - 800, 0));
        // Every fourth widget is text, giving 50 texts scattered among 150 images; widget 3 shows
        // "30".
        if (i % 4 == 3) {
            auto* text = go->addComponent<Text>();
            text->setText(std::to_string(i * 10));
            text->setFontSize(36);
        } else {
            go->addComponent<Image>()->setColor(Vec4(1, 0.85f, 0.2f, 0.9f));
        }
    }
    return group;
}

// What a combining component does: every piece as a sub-mesh of one mesh.
void combine(GameObject& group) {
    // The two lists run in step: entry n of each comes from the same child, so that a sub-mesh
    // gets its own material. Every child needs both a MeshFilter and a MeshRenderer.
    std::vector<CombineInstance> pieces;
    std::vector<std::shared_ptr<Material>> materials;
    for (Transform* child : group.transform().children()) {
        auto* filter = child->gameObject().getComponent<MeshFilter>();
        // The matrix is a world one, and buildScene leaves the parent unmoved; a parent with its
        // own offset would need that taken into account.
        pieces.push_back({filter->sharedMesh(), 0, child->localToWorldMatrix()});
        materials.push_back(child->gameObject().getComponent<MeshRenderer>()->sharedMaterial());
    }
    // Walks a copy of the child list, so the loop does not depend on what setActive does to the
    // original. The meshes and matrices have been collected by now.
    for (Transform* child : std::vector<Transform*>(group.transform().children()))
        child->gameObject().setActive(false);
    auto mesh = std::make_shared<Mesh>("Level");
    mesh->combineMeshes(pieces);
    group.getComponent<MeshFilter>()->setSharedMesh(mesh);
    // One entry per piece, 500 in all, though only ten different materials occur.
    group.getComponent<MeshRenderer>()->setSharedMaterials(materials);
}

void windowedFrames(benchmark::State& state, bool combined) {
    Engine engine;
    // Declared after the engine, so it is destroyed first, also on the early return below.
    SdlBackend backend;
    std::string why;
    if (!backend.open(engine, why)) {
        state.SkipWithError(("no GL window: " + why).c_str());
        return;
    }
    GameObject* group = buildScene(engine, state.range(0) == 1);
    if (combined) combine(*group);
    Renderer& renderer = engine.subsystem<Renderer>();
    auto frame = [&] {
        backend.pollEvents(engine);
        engine.runFrame(1.0f / 60.0f);
        backend.present();
        // GL may queue commands and return at once; waiting here puts the drawing itself inside
        // the measured time.
        glFinish();
    };
    for (int i = 0; i < 5; ++i) frame(); // uploads and the glyph atlas happen here
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Reported by hand, which takes effect through UseManualTime at registration. The samples
        // are also kept, since the median and the 95th percentile need the separate values.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    // Sorting turns ranks into indices: with 300 samples the median is ms[150] and the 95th
    // percentile ms[285]. At least one sample is required.
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    const RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["mesh_draws"] = s.meshDraws;
    state.counters["shadow_draws"] = s.shadowDraws;
    state.counters["ui_draws"] = s.uiDraws;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    // Asked for while the window is still open, before close() below.
    state.SetLabel(renderer.device().description());
    backend.close();
}

void BM_RenderFrame(benchmark::State& state) { windowedFrames(state, false); }
void BM_RenderFrameCombined(benchmark::State& state) { windowedFrames(state, true); }

// The renderer's work in a headless run: culling, grouping, shadow casters
// and the UI draw list, with nothing drawn.
void BM_BuildFrameHeadless(benchmark::State& state) {
    Engine engine;
    buildScene(engine, state.range(0) == 1);
    Renderer& renderer = engine.subsystem<Renderer>();
    // One untimed frame first, so that first-frame work stays out of the figures.
    engine.runFrame(1.0f / 60.0f);
    for (auto _ : state) engine.runFrame(1.0f / 60.0f);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}

// The fixed 300 iterations set the sample count behind the percentiles.
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameCombined)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFrameHeadless)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
