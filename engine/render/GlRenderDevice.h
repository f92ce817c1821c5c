#pragma once

#include <array>
#include <deque>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlProgramCache.h"
#include "engine/render/GlShadowMap.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Material;

// Draws frames with OpenGL 3.3 core into the current context's default
// framebuffer. Make it, use it and destroy it with that context current.
//
// Only the UI's program is built up front (every frame draws the UI); each
// other program is built when a frame first needs it, and from the second
// frame on one program not yet needed is built after each frame, so that
// they are all ready before the game asks for them. Linked programs are kept
// in programCache (a folder) where the driver offers their binaries. Once
// they are built, one draw state warm-up (DrawWarmUps.h) is drawn after each
// frame, so the driver has compiled its code for the states the game's
// draws use before a frame first draws in them. Meshes and pictures asked
// for ahead (uploadAhead) are uploaded one after each frame from the second
// on.
class GlRenderDevice : public RenderDevice {
public:
    // Null, with the reason in error, when the UI's program does not build.
    static std::unique_ptr<GlRenderDevice> create(std::string& error, std::filesystem::path programCache = {});
    ~GlRenderDevice() override;

    bool hasGraphics() const override { return true; }
    void drawFrame(const RenderFrame& frame) override;
    bool readPixels(int x, int y, int w, int h, Texture& into, int destX, int destY) override;
    void releaseTexture(const Texture& texture) override { textures_.release(texture); }
    void uploadAhead(const UploadList& assets) override;
    std::string description() const override;
    // Draws the next draw state warm-up, leaving the GL state as it was;
    // false once all are done.
    bool warmUpOneDrawState();
    // The pictures and meshes the last frame's draws uploaded (not those
    // uploaded ahead after it), for identity only.
    struct Uploads {
        std::vector<const Texture*> textures;
        std::vector<const Mesh*> meshes;
    };
    const Uploads& uploadsDrawingLastFrame() const { return uploadsDrawing_; }

private:
    explicit GlRenderDevice(std::filesystem::path programCache);
    std::array<GlProgram*, 8> programs();
    // False when none was waiting.
    bool buildOneWaitingProgram();
    // Uploads the next picture or mesh asked for ahead that is not held yet;
    // false when none was waiting.
    bool uploadOneAhead();

    void decodeNewPictures(const RenderFrame& frame) const;
    // The screen as the target, all of it, every colour and depth written.
    void beginScreen();
    void drawShadowMap(const CameraView& view);
    void setSceneUniforms(GlProgram& program, const RenderFrame& frame, const CameraView& view);
    void setMaterialUniforms(GlProgram& program, const Material& material, bool transparent);
    void drawMeshes(const RenderFrame& frame, const CameraView& view, const std::vector<MeshDraw>& draws,
                    bool transparent);
    // The opaque meshes, the sky (drawn from firstSkyVertex), the
    // transparent meshes and the particles of one camera.
    void drawScene(const RenderFrame& frame, const CameraView& view, int firstSkyVertex);
    void drawSky(const CameraView& view, int firstVertex);
    void drawParticles(const CameraView& view);
    void drawUi(const RenderFrame& frame);
    GlProgram& meshProgram(const Material& material);
    GlShadowMap& shadowMap();

    GlProgramCache programCache_;
    GlProgram lit_, dissolve_, unlit_, shadow_, sky_, particle_, ui_, uiFlow_;
    long long framesDrawn_ = 0;
    // Made at the first warm-up and let go of after the last.
    std::vector<RenderFrame> warmUps_;
    size_t nextWarmUp_ = 0;
    bool warmedUp_ = false;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    std::deque<std::weak_ptr<Texture>> texturesAhead_;
    std::deque<std::weak_ptr<Mesh>> meshesAhead_;
    Uploads uploadsDrawing_;
    // Made for the first frame that draws meshes: a UI-only frame (the
    // first, the loading screen) needs none of its 4.5 MiB.
    std::optional<GlShadowMap> shadowMap_;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    int width_ = 1, height_ = 1;
};

} // namespace engine
