#pragma once

#include <string>

#include "engine/render/RenderFrame.h"
#include "engine/render/UploadList.h"

namespace engine {

class Texture;

// What draws a RenderFrame: OpenGL in a window, or nothing in headless.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Whether frames produce pixels.
    virtual bool hasGraphics() const = 0;
    virtual void drawFrame(const RenderFrame& frame) = 0;
    // Copies the w x h pixels at (x, y) of the frame just drawn (origin
    // bottom left) into the texture at (destX, destY), clipped to both; the
    // texture is not applied. False when there are no pixels.
    virtual bool readPixels(int x, int y, int w, int h, Texture& into, int destX, int destY) = 0;
    // Frees the device's copy of a picture that is not going to be shown
    // again for a long while; drawn again, it is copied again.
    virtual void releaseTexture(const Texture& texture) = 0;
    // Copies these onto the GPU over the coming frames, one after each
    // frame, in the order listed, so that the frame that first draws them
    // finds them there; they stay there while they exist, as drawn ones do.
    // One already there by its turn costs nothing.
    virtual void uploadAhead(const UploadList& assets) = 0;
    // "null", or the GL version and renderer strings.
    virtual std::string description() const = 0;
};

} // namespace engine
