/*
 * Runs the render phase: builds the frame from the scene, counts its draws, then hands it to the
 * device. Frame and counts are kept as members, so they can be read afterwards, and screen capture
 * takes its size from that kept frame. A device is present at all times, a null one if need be, so
 * calls go to it unchecked.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Counts from the frame's lists, not from the device, so the numbers are the same with the null
// device. A mesh seen by two cameras counts twice; sky, particle, UI and shadow triangles are left
// out.
RenderStats countDraws(const RenderFrame& frame) {
    RenderStats s;
    for (const CameraView& view : frame.cameras) {
        s.meshDraws += static_cast<int>(view.opaque.size() + view.transparent.size());
        s.skyDraws += view.sky ? 1 : 0;
        s.particleDraws += static_cast<int>(view.particles.size());
        if (view.shadows) s.shadowDraws += static_cast<int>(view.shadowCasters.size());
        for (const auto* list : {&view.opaque, &view.transparent})
            for (const MeshDraw& d : *list)
                for (int sub : d.subMeshes)
                    s.triangles += static_cast<long long>(d.mesh->triangles(sub).size() / 3);
    }
    s.uiDraws = static_cast<int>(frame.uiBatches.size());
    s.drawCalls = s.meshDraws + s.skyDraws + s.particleDraws + s.uiDraws + s.shadowDraws;
    return s;
}

} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine), device_(std::make_unique<NullRenderDevice>()) {}

Renderer::~Renderer() = default;

Renderer& Renderer::get() { return Engine::current().subsystem<Renderer>(); }

// Passing null puts the null device back, which keeps device_ from ever being empty here.
void Renderer::setDevice(std::unique_ptr<RenderDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullRenderDevice>();
}

void Renderer::render() {
    // Stands in for the corrections when the engine has no interpolator; objects are then drawn at
    // their own transforms.
    static const TransformInterpolator::Corrections none;
    auto* poses = engine_.findSubsystem<TransformInterpolator>();
    builder_.build(engine_.scene(), engine_.subsystem<RenderSettings>(), engine_.app().screenWidth,
                   engine_.app().screenHeight,
                   poses ? poses->drawCorrections(engine_.time().fixedStepFraction) : none, frame_);
    stats_ = countDraws(frame_);
    device_->drawFrame(frame_);
}

void Renderer::uploadAhead(const GameObject& root) {
    if (!hasGraphics()) return;
    UploadList list;
    list.addDrawnBy(root);
    device_->uploadAhead(list);
}

bool Renderer::readScreen(int x, int y, int w, int h, Texture& into, int destX, int destY) {
    return device_->readPixels(x, y, w, h, into, destX, destY);
}

std::shared_ptr<Texture> Renderer::captureScreen() {
    if (!hasGraphics()) return nullptr;
    auto texture = std::make_shared<Texture>(frame_.width, frame_.height);
    // Reading leaves the texture unapplied, hence the apply that follows.
    if (!readScreen(0, 0, frame_.width, frame_.height, *texture)) return nullptr;
    texture->apply();
    return texture;
}

// False both when there is no picture to take and when writing it fails.
bool Renderer::saveScreenshot(const std::string& pngPath) {
    auto texture = captureScreen();
    return texture && texture->savePng(pngPath);
}

} // namespace engine
