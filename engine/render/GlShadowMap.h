#pragma once

#include <epoxy/gl.h>

namespace engine {

// The directional light's depth map, sampled with hardware comparison.
class GlShadowMap {
public:
    explicit GlShadowMap(int size);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    int size() const { return size_; }
    GLuint texture() const { return depth_; }
    // Binds the map as the render target, cleared to the far plane.
    void begin();

private:
    int size_;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
};

} // namespace engine
