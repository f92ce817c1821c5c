/*
 * Calls warmUpOneDrawState until it returns false and checks two things it must not disturb. One
 * test compares snapshots of GL state, which readState returns as a map from name to values so
 * that a mismatch names both the value and the warm-up. The other compares screen pixels with
 * those of a frame drawn beforehand. Both count the warm-ups and require at least one, because a
 * loop that never ran would pass without having checked anything.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/render/GlRenderDevice.h"

using namespace engine;

namespace {

// GL values the renderer's passes change, as this test reads them.
struct GlValue {
    const char* name;
    GLenum query;
    // Must equal the number of values GL writes for the query, as readState sizes its buffer by
    // it: with 1 for the viewport, glGetFloatv would write three floats past the end.
    int count;
};
const GlValue kValues[] = {
    {"program", GL_CURRENT_PROGRAM, 1},
    {"vertex array", GL_VERTEX_ARRAY_BINDING, 1},
    {"array buffer", GL_ARRAY_BUFFER_BINDING, 1},
    {"active texture", GL_ACTIVE_TEXTURE, 1},
    {"draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, 1},
    {"read framebuffer", GL_READ_FRAMEBUFFER_BINDING, 1},
    {"viewport", GL_VIEWPORT, 4},
    {"scissor box", GL_SCISSOR_BOX, 4},
    {"scissor test", GL_SCISSOR_TEST, 1},
    {"blend", GL_BLEND, 1},
    {"blend source colour", GL_BLEND_SRC_RGB, 1},
    {"blend destination colour", GL_BLEND_DST_RGB, 1},
    {"blend source alpha", GL_BLEND_SRC_ALPHA, 1},
    {"blend destination alpha", GL_BLEND_DST_ALPHA, 1},
    {"depth test", GL_DEPTH_TEST, 1},
    {"depth function", GL_DEPTH_FUNC, 1},
    {"depth write", GL_DEPTH_WRITEMASK, 1},
    {"colour write", GL_COLOR_WRITEMASK, 4},
    {"cull face", GL_CULL_FACE, 1},
    {"culled side", GL_CULL_FACE_MODE, 1},
    {"front face", GL_FRONT_FACE, 1},
    {"polygon offset", GL_POLYGON_OFFSET_FILL, 1},
    {"polygon offset factor", GL_POLYGON_OFFSET_FACTOR, 1},
    {"polygon offset units", GL_POLYGON_OFFSET_UNITS, 1},
};
constexpr int kUnits = 6; // the sky's six faces are the most any program samples

// Reads switches, enums and numbers alike as floats so that one map type holds them all and
// compares with ==. A float holds whole numbers up to 2^24 exactly, which covers the enums listed
// above.
std::map<std::string, std::vector<float>> readState() {
    std::map<std::string, std::vector<float>> state;
    for (const GlValue& v : kValues) {
        std::vector<float> values(static_cast<size_t>(v.count));
        glGetFloatv(v.query, values.data());
        state[v.name] = values;
    }
    // The texture binding query answers for the active unit, so the loop has to switch units.
    // Without saving and restoring the active one, taking a snapshot would itself alter the state
    // under test, leaving unit 5 active instead of 2.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int i = 0; i < kUnits; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        float bound = 0;
        glGetFloatv(GL_TEXTURE_BINDING_2D, &bound);
        state["texture on unit " + std::to_string(i)] = {bound};
    }
    glActiveTexture(static_cast<GLenum>(active));
    return state;
}

using DrawWarmUpTest = render_test::GlDeviceTest<>;

TEST_F(DrawWarmUpTest, EachLeavesTheGlStateAsItFoundIt) {
    // A state unlike the one any pass leaves, so that a value a warm-up sets
    // and does not put back shows.
    GLuint texture = 0, buffer = 0, vertexArray = 0, framebuffer = 0, colour = 0;
    glGenTextures(1, &texture);
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vertexArray);
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
    // Bound for drawing but not for reading, so the two bindings differ and a warm-up that
    // restored both to one framebuffer would show.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The active unit is neither of the two that hold the texture, so putting a texture back on
    // the wrong unit shows too.
    glActiveTexture(GL_TEXTURE2);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glViewport(1, 2, 30, 40);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 5, 6);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_COLOR, GL_SRC_ALPHA);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.25f, 0.5f);
    // Later snapshots are compared with this one and not with their predecessor, so it must come
    // after the last setting above.
    const auto before = readState();

    int warmUps = 0;
    while (device->warmUpOneDrawState()) {
        ++warmUps;
        const auto after = readState();
        for (const auto& [name, values] : before)
            EXPECT_EQ(after.at(name), values) << name << " after warm-up " << warmUps;
    }
    EXPECT_GT(warmUps, 0);
    // Also catches an error raised by the setup calls or by a query in readState, which could
    // otherwise leave values unread.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
}

TEST_F(DrawWarmUpTest, NothingOfOneReachesTheScreen) {
    // A cleared screen with its depth at the far plane, where the sky draws.
    RenderFrame frame;
    frame.width = WindowOptions{}.width;
    frame.height = WindowOptions{}.height;
    CameraView view;
    view.clearFlags = CameraClearFlags::SolidColor;
    view.background = Vec4(0.2f, 0.4f, 0.6f, 1);
    frame.cameras.push_back(view);
    device->drawFrame(frame);
    Texture cleared(frame.width, frame.height), now(frame.width, frame.height);
    // An assertion, since comparing with a picture that was never read would tell nothing.
    ASSERT_TRUE(device->readPixels(0, 0, frame.width, frame.height, cleared, 0, 0));

    int warmUps = 0;
    while (device->warmUpOneDrawState()) {
        ++warmUps;
        ASSERT_TRUE(device->readPixels(0, 0, frame.width, frame.height, now, 0, 0));
        EXPECT_TRUE(now.pixels() == cleared.pixels()) << "warm-up " << warmUps << " drew on the screen";
    }
    EXPECT_GT(warmUps, 0);
}

} // namespace
