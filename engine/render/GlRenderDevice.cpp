/*
 * Draws whole frames with OpenGL: for each camera a shadow map if wanted, then opaque meshes, sky,
 * transparent meshes and particles, and at last the UI over all cameras. drawFrame() runs these
 * passes and fills the mesh and texture caches as the draws ask for assets. Each pass sets the GL
 * state it relies on, while depth writes are expected to be on between passes. From the second
 * frame on, the end of a frame also does a small piece of preparation: one program or one warm-up
 * draw, and one upload.
 */
#include "engine/render/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawWarmUps.h"
#include "engine/render/GlStateSnapshot.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Texture units.
constexpr int kMainUnit = 0;
constexpr int kShadowUnit = 1;

// Moves clip coordinates from -1..1 to 0..1, the range of texture lookups and stored depth. The
// values are listed by column, so the last four are the translation: -1 gives -0.5 + 0.5 = 0 and 1
// gives 0.5 + 0.5 = 1.
const Mat4 kShadowBias = glm::mat4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);

// "_Mode" as the shaders' alpha mode: 0 opaque, 1 cut out, 2 blended.
int alphaMode(const Material& m, bool transparent) {
    // The pass decides before the material does: whatever "_Mode" says, a draw in the transparent
    // list is blended.
    if (transparent) return 2;
    return m.getFloat("_Mode") >= 1 ? 1 : 0;
}

// Attribute numbers follow the order of the layout, starting at 0, so the order must agree with
// the vertex shader's inputs. Each pair is a count of floats and a byte offset. The buffer stays
// empty here; the pointers stay tied to its name when it is filled later.
void setupVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<std::pair<int, size_t>> layout,
                      size_t stride) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLuint index = 0;
    for (auto [components, offset] : layout) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(offset));
        ++index;
    }
    glBindVertexArray(0);
}

// For alpha the source factor is one: over a frame alpha of 1, a source alpha of 0.25 gives 0.25 +
// 1 * 0.75 = 1.
void blendAlpha() {
    glEnable(GL_BLEND);
    // The frame keeps an opaque alpha, so a capture reads as the screen.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

// Needs a current GL context, for the cache's driver queries and the vertex arrays. The programs
// just take their sources here; compiling waits for build() or use().
GlRenderDevice::GlRenderDevice(std::filesystem::path programCache)
    : programCache_(std::move(programCache)),
      lit_("Standard", GlShaderSources::meshVertex(), GlShaderSources::litFragment(false), &programCache_),
      dissolve_("Custom/dfs", GlShaderSources::meshVertex(), GlShaderSources::litFragment(true), &programCache_),
      unlit_("Unlit", GlShaderSources::meshVertex(), GlShaderSources::unlitFragment(), &programCache_),
      shadow_("Shadow", GlShaderSources::shadowVertex(), GlShaderSources::shadowFragment(), &programCache_),
      sky_("Skybox", GlShaderSources::skyVertex(), GlShaderSources::skyFragment(), &programCache_),
      particle_("Particles", GlShaderSources::particleVertex(), GlShaderSources::particleFragment(),
                &programCache_),
      ui_("UI/Default", GlShaderSources::uiVertex(), GlShaderSources::uiFragment(false), &programCache_),
      uiFlow_("UI/FlowLight", GlShaderSources::uiVertex(), GlShaderSources::uiFragment(true), &programCache_) {
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes. drawSky() binds this one.
    glGenVertexArrays(1, &emptyVao_);
    setupVertexArray(particleVao_, particleVbo_,
                     {{3, offsetof(ParticleVertex, position)},
                      {2, offsetof(ParticleVertex, uv)},
                      {4, offsetof(ParticleVertex, color)}},
                     sizeof(ParticleVertex));
    setupVertexArray(
        uiVao_, uiVbo_,
        {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)}, {4, offsetof(UiVertex, color)}},
        sizeof(UiVertex));
}

// The programs and the mesh cache free their own GL objects after this body has run, so the
// context must outlive the whole device.
GlRenderDevice::~GlRenderDevice() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
}

std::unique_ptr<GlRenderDevice> GlRenderDevice::create(std::string& error, std::filesystem::path programCache) {
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(std::move(programCache)));
    // The UI program alone decides whether there is a device. The others are built later, and a
    // failure there is logged without stopping the renderer.
    if (!device->ui_.build(error)) return nullptr;
    return device;
}

// The order is the order in which buildOneWaitingProgram() builds them. ui_ has already been tried
// by create(), so lit_ is the first that can be waiting.
std::array<GlProgram*, 8> GlRenderDevice::programs() {
    return {&ui_, &lit_, &sky_, &shadow_, &unlit_, &particle_, &uiFlow_, &dissolve_};
}

bool GlRenderDevice::buildOneWaitingProgram() {
    for (GlProgram* p : programs()) {
        if (p->tried()) continue;
        std::string error;
        if (!p->build(error)) Log::error("renderer: " + error);
        // True even after a failed build: the attempt used up this call's share of work, and
        // tried() keeps it from being repeated.
        return true;
    }
    return false;
}

// Draws one prepared frame per call, through the same passes as a real frame, and returns false
// once the list is done. It uses the width and height of the last drawFrame().
bool GlRenderDevice::warmUpOneDrawState() {
    if (warmedUp_) return false;
    if (warmUps_.empty()) warmUps_ = drawWarmUpFrames();
    const RenderFrame& warmUp = warmUps_[nextWarmUp_];
    // The passes change bindings and switches, so the state is saved before the first of them and
    // put back after the last.
    const GlStateSnapshot before;
    beginScreen();
    for (const CameraView& view : warmUp.cameras) {
        if (view.shadows) drawShadowMap(view);
        // Returns to framebuffer 0 and the full viewport after the shadow pass, which has its own
        // target.
        beginScreen();
        // The sky's first vertex is the one difference from how drawFrame() calls this.
        drawScene(warmUp, view, kNoAreaSkyVertex);
    }
    drawUi(warmUp);
    before.restore();
    if (++nextWarmUp_ == warmUps_.size()) {
        // Their meshes and pictures leave the caches with the next sweep.
        warmUps_ = {};
        warmedUp_ = true;
    }
    return true;
}

std::string GlRenderDevice::description() const {
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

// The queues hold weak pointers, so waiting for an upload does not keep an asset alive.
void GlRenderDevice::uploadAhead(const UploadList& assets) {
    texturesAhead_.insert(texturesAhead_.end(), assets.textures().begin(), assets.textures().end());
    meshesAhead_.insert(meshesAhead_.end(), assets.meshes().begin(), assets.meshes().end());
}

namespace {

// Uploads the first asset of the queue that is still alive and not on the
// GPU yet; true if there was one.
template <class Asset, class Cache> bool uploadFirst(std::deque<std::weak_ptr<Asset>>& queue, Cache& cache) {
    while (!queue.empty()) {
        std::shared_ptr<Asset> asset = queue.front().lock();
        queue.pop_front();
        // Dead assets and those already held cost no upload, so the search goes on to the next
        // entry. The entry has been popped by then and is not looked at again.
        if (!asset || cache.holds(*asset)) continue;
        cache.get(asset);
        return true;
    }
    return false;
}

} // namespace

bool GlRenderDevice::uploadOneAhead() {
    // The || stops at the first success, so one call uploads one asset at most, and meshes wait
    // until no texture is left to upload.
    return uploadFirst(texturesAhead_, textures_) || uploadFirst(meshesAhead_, meshes_);
}

void GlRenderDevice::drawFrame(const RenderFrame& frame) {
    meshes_.sweep();
    textures_.sweep();
    // Those uploaded ahead after the last frame are not this frame's draws'.
    textures_.takeUploaded();
    meshes_.takeUploaded();
    decodeNewPictures(frame);
    // Set before any pass runs: the viewports, the UI's screen size, the warm-up draws and
    // readPixels() all take the size from here.
    width_ = frame.width;
    height_ = frame.height;

    beginScreen();
    // With no camera nothing else would clear the screen, and the UI would be drawn over an old
    // picture.
    if (frame.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView& view : frame.cameras) {
        if (view.shadows) drawShadowMap(view);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        // glClear() obeys the depth mask, so with depth writes off the depth buffer would keep its
        // old values.
        glDepthMask(GL_TRUE);
        switch (view.clearFlags) {
        // A skybox camera clears the colour as well, so the background shows if the view has no
        // sky material.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.x, view.background.y, view.background.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours drawn by earlier cameras, so this view is laid over them.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
        }
        drawScene(frame, view, 0);
    }
    drawUi(frame);
    glBindVertexArray(0);
    // Both lists were emptied at the start of the frame, so they now name what this frame's draws
    // uploaded. They must be taken before uploadOneAhead() adds to them.
    uploadsDrawing_ = {textures_.takeUploaded(), meshes_.takeUploaded()};
    // The first frame shows as soon as its own programs are ready.
    if (++framesDrawn_ > 1) {
        // Warm-up draws wait until every program has been tried. Otherwise use() would compile
        // several of them within one frame.
        if (!buildOneWaitingProgram()) warmUpOneDrawState();
        uploadOneAhead();
    }
}

// Scissor and write masks also limit glClear(), so they are reset here before anything is cleared
// or drawn.
void GlRenderDevice::beginScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderDevice::drawScene(const RenderFrame& frame, const CameraView& view, int firstSkyVertex) {
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a fragment at the far plane still shows where the depth was just
    // cleared to 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Fronts run clockwise in the left-handed world, and the view's Z
    // mirror keeps them clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    drawMeshes(frame, view, view.opaque, false);
    // The sky goes between the two mesh passes. Transparent surfaces write no depth, so a sky
    // drawn after them could paint over them, and they need it underneath to blend with.
    if (view.sky) drawSky(view, firstSkyVertex);
    drawMeshes(frame, view, view.transparent, true);
    drawParticles(view);
}

// A frame that shows many pictures for the first time (the menu, a panel
// opening) decodes them side by side before its draws upload them.
void GlRenderDevice::decodeNewPictures(const RenderFrame& frame) const {
    // Gathers the textures that the passes will later ask textures_ for. A pass that gains a new
    // texture should add it here too, or that picture is left out of the joint decoding. Null and
    // repeated pointers are handed on as they are.
    std::vector<const Texture*> used;
    for (const CameraView& view : frame.cameras) {
        for (const auto* draws : {&view.opaque, &view.transparent})
            for (const MeshDraw& d : *draws)
                if (d.material) used.push_back(d.material->mainTexture.get());
        if (view.sky)
            for (const auto& [property, texture] : view.sky->textures()) used.push_back(texture.get());
        for (const ParticleBatch& b : view.particles) used.push_back(b.texture.get());
    }
    for (const UiBatch& b : frame.uiBatches) used.push_back(b.texture.get());
    textures_.decodeUploads(std::move(used));
}

void GlRenderDevice::drawShadowMap(const CameraView& view) {
    shadowMap().begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only the faces turned towards the light: the others are hidden behind
    // them anyway, and skipping them halves the shadow pass. A single-sided
    // plane still casts while its front faces the light.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by 1.5 times the slope plus 3 of the smallest
    // depth steps, so that lit surfaces do not shadow themselves. It is switched off at the end,
    // or it would shift the scene's depth as well.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.use();
    shadow_.set("uLightViewProjection", view.shadowViewProjection);
    for (const ShadowCaster& c : view.shadowCasters) {
        const GlMesh& gm = meshes_.get(c.mesh);
        if (gm.counts.empty()) continue;
        shadow_.set("uModel", c.model);
        glBindVertexArray(gm.vao);
        // One call draws all the sub-meshes: counts {6, 3} with byte offsets {0, 24} make three
        // triangles.
        glMultiDrawElements(GL_TRIANGLES, gm.counts.data(), GL_UNSIGNED_INT, gm.offsets.data(),
                            static_cast<GLsizei>(gm.counts.size()));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

GlShadowMap& GlRenderDevice::shadowMap() {
    // Made on first request, which need not come from a shadow pass: drawMeshes() binds its
    // texture and setSceneUniforms() reads its size even when the view has no shadows.
    if (!shadowMap_) shadowMap_.emplace(kShadowMapSize);
    return *shadowMap_;
}

GlProgram& GlRenderDevice::meshProgram(const Material& material) {
    switch (material.shaderKind()) {
    case ShaderKind::Dissolve:
        return dissolve_;
    case ShaderKind::Unlit:
    case ShaderKind::UnlitTransparent:
        return unlit_;
    // Shader kinds without a case of their own are drawn lit.
    default:
        return lit_;
    }
}

void GlRenderDevice::setSceneUniforms(GlProgram& p, const RenderFrame& frame, const CameraView& view) {
    // Uniform calls write to the bound program, so p must be in use before the first set().
    p.use();
    p.set("uViewProjection", view.projection * view.view);
    p.set("uCameraPos", view.position);
    // The third component is the switch: 1 with fog, 0 without.
    p.set("uFog", Vec4(frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f, 0));
    p.set("uFogColor", frame.fogColor);
    p.set("uMainTex", kMainUnit);
    p.set("uHasLight", frame.light.enabled ? 1 : 0);
    p.set("uToLight", frame.light.toLight);
    p.set("uLightColor", frame.light.color);
    p.set("uAmbientSky", frame.ambientSky);
    p.set("uAmbientEquator", frame.ambientEquator);
    p.set("uAmbientGround", frame.ambientGround);
    p.set("uShadowMap", kShadowUnit);
    p.set("uShadowStrength", frame.light.shadowStrength);
    // The size of one shadow map texel in texture coordinates, the same both ways: a map of 1024
    // would give 1/1024.
    p.set("uShadowTexel", Vec2(1.0f / static_cast<float>(shadowMap().size())));
    // Read from right to left: world to the light's clip space, then to 0..1 for the lookup.
    p.set("uShadowMatrix", kShadowBias * view.shadowViewProjection);
    // One and a half shadow texels in world units, so a texel of 0.02 gives an offset of 0.03.
    p.set("uShadowNormalOffset", view.shadowTexelWorld * 1.5f);
}

void GlRenderDevice::setMaterialUniforms(GlProgram& p, const Material& m, bool transparent) {
    // drawMeshes() leaves the shadow unit active, and a bind goes to the active unit, so the main
    // unit has to be chosen first.
    glActiveTexture(GL_TEXTURE0 + kMainUnit);
    glBindTexture(GL_TEXTURE_2D, textures_.get(m.mainTexture));
    p.set("uColor", m.color);
    p.set("uAlphaMode", alphaMode(m, transparent));
    p.set("uCutoff", m.getFloat("_Cutoff", 0.5f));
    p.set("uGlossiness", m.getFloat("_Glossiness", 0.3f));
    p.set("uEmission", Vec3(m.getColor("_EmissionColor", Vec4(0, 0, 0, 1))));
    // These uniforms are sent to the dissolve program alone, recognised by its address.
    if (&p == &dissolve_) {
        p.set("uClip", m.getFloat("_Clip", 1));
        p.set("uEdgeWidth", m.getFloat("_EdgeWidth", 0.06f));
        p.set("uNoiseScale", m.getFloat("_NoiseScale", 3));
        p.set("uEdgeColor", Vec3(m.getColor("_EdgeColor", Vec4(1, 0.75f, 0.3f, 1))));
    }
}

void GlRenderDevice::drawMeshes(const RenderFrame& frame, const CameraView& view,
                                const std::vector<MeshDraw>& draws, bool transparent) {
    if (draws.empty()) return;
    if (transparent) {
        blendAlpha();
        // Transparent surfaces are still hidden by opaque ones but do not hide each other, so the
        // order of the list decides how they blend.
        glDepthMask(GL_FALSE);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Bound anew in each pass, because a six-sided sky drawn in between uses this unit for one of
    // its faces.
    glBindTexture(GL_TEXTURE_2D, shadowMap().texture());
    // Scene uniforms go to each program the first time this pass uses it.
    std::vector<const GlProgram*> withScene;

    GlProgram* current = nullptr;
    const Material* currentMaterial = nullptr;
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    for (const MeshDraw& d : draws) {
        GlProgram& p = meshProgram(*d.material);
        if (&p != current) {
            // A program keeps its uniform values while others are in use, so coming back to it
            // later in the pass needs no second upload.
            if (std::find(withScene.begin(), withScene.end(), &p) == withScene.end()) {
                setSceneUniforms(p, frame, view);
                withScene.push_back(&p);
            }
            p.use();
            current = &p;
            currentMaterial = nullptr;
        }
        // Neighbouring draws with one material share its uniforms: materials A, A, B, A within one
        // program are sent three times. Sorting the list by material therefore saves work.
        if (d.material.get() != currentMaterial) {
            setMaterialUniforms(p, *d.material, transparent);
            currentMaterial = d.material.get();
        }
        p.set("uShadowOn", view.shadows && d.receiveShadows ? 1 : 0);
        p.set("uModel", d.model);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1).
        p.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(d.model))));
        const GlMesh& gm = meshes_.get(d.mesh);
        counts.clear();
        offsets.clear();
        for (int sub : d.subMeshes) {
            // A draw may name sub-meshes the mesh does not have; they are skipped. With counts {6,
            // 3} and sub-meshes {1, 5}, just the 3 indices at byte 24 are drawn.
            if (sub < 0 || sub >= static_cast<int>(gm.counts.size())) continue;
            counts.push_back(gm.counts[static_cast<size_t>(sub)]);
            offsets.push_back(gm.offsets[static_cast<size_t>(sub)]);
        }
        if (counts.empty()) continue;
        glBindVertexArray(gm.vao);
        glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                            static_cast<GLsizei>(counts.size()));
    }
    if (transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderDevice::drawSky(const CameraView& view, int firstVertex) {
    const Material& m = *view.sky;
    Mat4 rotationOnly = view.view;
    // Clears the camera's translation, so the sky turns with the view but never comes nearer.
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(view.projection * rotationOnly));
    sky_.set("uRotation", m.getFloat("_Rotation") * math::kDegToRad);
    bool six = m.shaderKind() == ShaderKind::SkySixSided;
    sky_.set("uSixSided", six ? 1 : 0);
    const char* samplers[6] = {"uFront", "uBack", "uLeft", "uRight", "uUp", "uDown"};
    if (six) {
        const char* faces[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
        // The faces take units 0 to 5. That replaces the shadow map on unit 1 and leaves unit 5
        // active, so later passes must choose and bind their own units.
        for (int i = 0; i < 6; ++i) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, textures_.get(m.getTexture(faces[i])));
            sky_.set(samplers[i], i);
        }
        sky_.set("uTint", Vec3(m.getColor("_Tint")));
        sky_.set("uExposure", m.getFloat("_Exposure", 1));
    } else {
        // The gradient samples no picture. Its samplers all read the plain
        // white, so that the driver sees the one state whatever the draws
        // before left bound (and has its code for it from the warm-up).
        glActiveTexture(GL_TEXTURE0 + kMainUnit);
        glBindTexture(GL_TEXTURE_2D, textures_.get(nullptr));
        for (const char* sampler : samplers) sky_.set(sampler, kMainUnit);
        sky_.set("uTopColor", Vec3(m.getColor("_TopColor")));
        sky_.set("uHorizonColor", Vec3(m.getColor("_HorizonColor")));
        sky_.set("uBottomColor", Vec3(m.getColor("_BottomColor")));
        sky_.set("uExponent", m.getFloat("_Exponent", 1));
        sky_.set("uBands", m.getFloat("_Bands"));
        sky_.set("uStarDensity", m.getFloat("_StarDensity"));
        sky_.set("uStarBrightness", m.getFloat("_StarBrightness", 1));
        float alt = m.getFloat("_SunAltitude", 30) * math::kDegToRad;
        float az = m.getFloat("_SunAzimuth") * math::kDegToRad;
        // Altitude lifts the direction from the horizon and azimuth turns it from +Z towards +X.
        // Altitude 30 and azimuth 0 give (0, 0.5, 0.866), already of length 1.
        sky_.set("uSunDirection",
                 Vec3(std::cos(alt) * std::sin(az), std::sin(alt), std::cos(alt) * std::cos(az)));
        sky_.set("uSunColor", Vec3(m.getColor("_SunColor")));
        sky_.set("uSunSize", m.getFloat("_SunSize") * math::kDegToRad);
    }
    // The sky must leave no depth behind for the transparent pass to be tested against. Culling is
    // off so that the winding of its triangle does not matter.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // No buffer is read: the vertex shader has just gl_VertexID to go by, which counts up from
    // firstVertex.
    glDrawArrays(GL_TRIANGLES, firstVertex, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderDevice::drawParticles(const CameraView& view) {
    if (view.particles.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // All batches share this one upload, and each then draws its own range of it. glBufferData()
    // replaces the whole store, so nothing of the last view's particles remains.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(view.particleVertices.size() * sizeof(ParticleVertex)),
                 view.particleVertices.data(), GL_STREAM_DRAW);
    particle_.use();
    particle_.set("uViewProjection", view.projection * view.view);
    particle_.set("uMainTex", kMainUnit);
    glActiveTexture(GL_TEXTURE0 + kMainUnit);
    glDisable(GL_CULL_FACE);
    // Particles are tested against the scene's depth but write none, so they do not cut holes in
    // one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(particleVao_);
    for (const ParticleBatch& b : view.particles) {
        // Additive batches add their colour times alpha and leave the frame's alpha alone: 0.4 at
        // alpha 0.5 over 0.3 gives 0.2 + 0.3 = 0.5. The choice is made per batch, as both kinds
        // can be mixed in one list.
        if (b.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            blendAlpha();
        glBindTexture(GL_TEXTURE_2D, textures_.get(b.texture));
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderDevice::drawUi(const RenderFrame& frame) {
    if (frame.uiBatches.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
                 frame.uiVertices.data(), GL_STREAM_DRAW);
    // Without a depth test the order of the batches is the order of the layers, later ones on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    blendAlpha();
    glBindVertexArray(uiVao_);
    glActiveTexture(GL_TEXTURE0 + kMainUnit);
    const Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    std::vector<const GlProgram*> withScreen;
    GlProgram* current = nullptr;
    for (const UiBatch& b : frame.uiBatches) {
        bool flow = b.material && b.material->shaderKind() == ShaderKind::UiFlowLight;
        GlProgram& p = flow ? uiFlow_ : ui_;
        if (&p != current) {
            p.use();
            current = &p;
            // Screen size and sampler stay the same for the whole pass, so each program gets them
            // the first time it is used.
            if (std::find(withScreen.begin(), withScreen.end(), &p) == withScreen.end()) {
                p.set("uScreenSize", screen);
                p.set("uMainTex", kMainUnit);
                withScreen.push_back(&p);
            }
        }
        // Sent for each flow batch, even when the program stays the same, since the next batch may
        // have another material.
        if (flow) {
            const Material& m = *b.material;
            p.set("uFlowColor", m.getColor("_FlowlightColor"));
            p.set("uPower", m.getFloat("_Power"));
            p.set("uMoveSpeed", m.getFloat("_MoveSpeed"));
            p.set("uLargeWidth", m.getFloat("_LargeWidth"));
            p.set("uLittleWidth", m.getFloat("_LittleWidth"));
            p.set("uSkew", m.getFloat("_SkewRadio"));
            p.set("uLength", m.getFloat("_Lengthlitandlar"));
            p.set("uMoveTime", m.getFloat("_MoveTime"));
            p.set("uSpriteRect", Vec4(m.getFloat("_XOffset"), m.getFloat("_YOffset"),
                                      m.getFloat("_WidthRate", 1), m.getFloat("_HeightRate", 1)));
        }
        if (b.hasClip) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor() takes whole pixels, counted from the lower left corner. The origin is
            // rounded down and the size up: x 10.6 with width 20.2 becomes 10 and 21.
            glScissor(
                static_cast<GLint>(std::floor(b.clipRect.x)), static_cast<GLint>(std::floor(b.clipRect.y)),
                static_cast<GLsizei>(std::ceil(b.clipRect.z)), static_cast<GLsizei>(std::ceil(b.clipRect.w)));
        } else {
            // Needed because the clip of the batch before would otherwise still apply.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.get(b.texture));
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    }
    // Depth test and culling stay off after the UI; drawScene() and drawShadowMap() turn them on
    // again for themselves.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

bool GlRenderDevice::readPixels(int x, int y, int w, int h, Texture& into, int destX, int destY) {
    // Clip the rectangle to the frame and to the texture.
    int x0 = std::max({x, 0, x + (0 - destX)}), y0 = std::max({y, 0, y + (0 - destY)});
    // x1 and y1 lie one past the last pixel. With x = -5, w = 20, destX = 0 and a frame and
    // texture 100 wide, the range is 0 to 15, so 15 columns are read.
    int x1 = std::min({x + w, width_, x + (into.width() - destX)});
    int y1 = std::min({y + h, height_, y + (into.height() - destY)});
    // No overlap: the texture is left as it was.
    if (x1 <= x0 || y1 <= y0) return false;
    const int cw = x1 - x0, ch = y1 - y0;
    std::vector<Color32> pixels(static_cast<size_t>(cw) * static_cast<size_t>(ch));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the back buffer, so call it after drawing and before the swap, which leaves that
    // buffer's contents undefined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, y0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto& out = into.mutablePixels();
    for (int row = 0; row < ch; ++row)
        for (int col = 0; col < cw; ++col) {
            Color32 c = pixels[static_cast<size_t>(row * cw + col)];
            // Makes the copy opaque whatever alpha the framebuffer holds.
            c.a = 255;
            // x0 - x is how much the clipping cut off at the left. With x = -5 it is 5, so the
            // first column read lands in texture column destX + 5. Rows keep GL's order, lowest
            // first.
            int tx = destX + (x0 - x) + col, ty = destY + (y0 - y) + row;
            out[static_cast<size_t>(ty) * static_cast<size_t>(into.width()) + static_cast<size_t>(tx)] = c;
        }
    return true;
}

} // namespace engine
