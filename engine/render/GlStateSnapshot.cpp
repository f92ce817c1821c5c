/*
 * Reads a fixed set of GL state from the current context into plain fields and later writes the
 * same set back, so that drawing in between leaves no trace in it. The constructor and restore()
 * mirror each other: a pass that starts changing some other state needs a field, a read and a
 * write added together. Both talk to whichever context is current, so it must be the same one for
 * both.
 */
#include "engine/render/GlStateSnapshot.h"

namespace engine {
namespace {

void enable(GLenum capability, GLboolean on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

GlStateSnapshot::GlStateSnapshot() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    // GL_TEXTURE_BINDING_2D reports the active unit only, so each unit is made active in turn. The
    // active unit itself had to be read before this loop changes it.
    for (int i = 0; i < kUnits; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[static_cast<size_t>(i)]);
    }
    // Puts the active unit back, so taking a snapshot changes nothing.
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_.data());
    blend_ = glIsEnabled(GL_BLEND);
    depthTest_ = glIsEnabled(GL_DEPTH_TEST);
    cullFace_ = glIsEnabled(GL_CULL_FACE);
    scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
    polygonOffsetFill_ = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_.data());
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFaceMode_);
    glGetIntegerv(GL_FRONT_FACE, &frontFace_);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &polygonOffsetFactor_);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &polygonOffsetUnits_);
}

// Binds by name, so the objects that were bound when the snapshot was taken must still exist. It
// changes no field and can be called again.
void GlStateSnapshot::restore() const {
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vertexArray_));
    // This binding belongs to the context, not to the vertex array, so it is restored by itself;
    // the index buffer comes back with the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
    for (int i = 0; i < kUnits; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures_[static_cast<size_t>(i)]));
    }
    // Has to follow the loop, which leaves the last unit active.
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    // Draw and read targets are restored one by one because they can differ; binding
    // GL_FRAMEBUFFER would set both.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    enable(GL_BLEND, blend_);
    enable(GL_DEPTH_TEST, depthTest_);
    enable(GL_CULL_FACE, cullFace_);
    enable(GL_SCISSOR_TEST, scissorTest_);
    enable(GL_POLYGON_OFFSET_FILL, polygonOffsetFill_);
    glDepthFunc(static_cast<GLenum>(depthFunc_));
    glDepthMask(depthMask_);
    glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                        static_cast<GLenum>(blendSrcAlpha_), static_cast<GLenum>(blendDstAlpha_));
    glCullFace(static_cast<GLenum>(cullFaceMode_));
    glFrontFace(static_cast<GLenum>(frontFace_));
    glPolygonOffset(polygonOffsetFactor_, polygonOffsetUnits_);
}

} // namespace engine
