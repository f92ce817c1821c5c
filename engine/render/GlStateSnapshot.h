#pragma once

#include <array>
#include <epoxy/gl.h>

namespace engine {

// The GL state the renderer's passes change (bindings, the framebuffer and
// viewport, tests, blending, culling, depth offset), read when made and put
// back by restore(). Program uniforms are not part of it: every draw sets the
// ones it reads.
class GlStateSnapshot {
public:
    // Texture units taken: as many as any program samples.
    static constexpr int kUnits = 8;

    GlStateSnapshot();
    void restore() const;
    friend bool operator==(const GlStateSnapshot&, const GlStateSnapshot&) = default;

private:
    GLint program_ = 0, vertexArray_ = 0, arrayBuffer_ = 0, activeTexture_ = 0;
    std::array<GLint, kUnits> textures_{};
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0;
    std::array<GLint, 4> viewport_{}, scissorBox_{};
    GLboolean blend_ = 0, depthTest_ = 0, cullFace_ = 0, scissorTest_ = 0, polygonOffsetFill_ = 0;
    GLint depthFunc_ = 0;
    GLboolean depthMask_ = 0;
    std::array<GLboolean, 4> colorMask_{};
    GLint blendSrcRgb_ = 0, blendDstRgb_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
    GLint cullFaceMode_ = 0, frontFace_ = 0;
    GLfloat polygonOffsetFactor_ = 0, polygonOffsetUnits_ = 0;
};

} // namespace engine
