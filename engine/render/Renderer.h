#pragma once

#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Engine;
class GameObject;
class Texture;

// Draws the scene and then the UI in the frame's render phase. It starts
// with the null device, which headless keeps: the frame is still built
// (culling, batching, particles' billboards, the UI list), only not drawn.
// The windowed backend hands it a GL device once its context exists.
class Renderer : public Subsystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Of the current engine.
    static Renderer& get();

    // After every other subsystem's render work.
    int order() const override { return 1000; }
    void render() override;

    RenderDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<RenderDevice> device);
    bool hasGraphics() const { return device_->hasGraphics(); }

    // The last frame, as built and as counted.
    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    // Screen capture, valid from the render phase until the next frame (so
    // an end-of-frame coroutine can take it). Pixels from the bottom left.
    bool readScreen(int x, int y, int w, int h, Texture& into, int destX = 0, int destY = 0);
    // The whole window as a new texture; null without graphics.
    std::shared_ptr<Texture> captureScreen();
    bool saveScreenshot(const std::string& pngPath);
    // See RenderDevice::releaseTexture.
    void releaseTexture(const Texture& texture) { device_->releaseTexture(texture); }
    // See RenderDevice::uploadAhead. Headless, nothing.
    void uploadAhead(const UploadList& assets) { device_->uploadAhead(assets); }
    // The same for what the objects from root down draw (UploadList::addDrawnBy),
    // listed only with graphics.
    void uploadAhead(const GameObject& root);

private:
    Engine& engine_;
    std::unique_ptr<RenderDevice> device_;
    RenderFrameBuilder builder_;
    RenderFrame frame_;
    RenderStats stats_;
};

} // namespace engine
