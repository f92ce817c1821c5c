#pragma once

#include "engine/render/RenderDevice.h"

namespace engine {

// The headless device: frames are built as in a window and then dropped.
class NullRenderDevice : public RenderDevice {
public:
    bool hasGraphics() const override { return false; }
    void drawFrame(const RenderFrame&) override {}
    bool readPixels(int, int, int, int, Texture&, int, int) override { return false; }
    void releaseTexture(const Texture&) override {}
    void uploadAhead(const UploadList&) override {}
    std::string description() const override { return "null"; }
};

} // namespace engine
