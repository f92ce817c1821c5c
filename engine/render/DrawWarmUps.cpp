#include "engine/render/DrawWarmUps.h"

#include <memory>

namespace engine {
namespace {

// Far outside clip space (and, for the UI's pixel positions, right of any
// screen) under identity matrices.
constexpr float kAway = 1e6f;

// The kinds of picture the driver compiles apart: none (the device's plain
// white) and the game's pictures, mipmapped, with both sides powers of two,
// neither, or only the width.
std::vector<std::shared_ptr<Texture>> pictureKinds() {
    auto picture = [](int w, int h) { return std::make_shared<Texture>(w, h, Color32{255, 255, 255, 255}); };
    return {nullptr, picture(2, 2), picture(3, 3), picture(2, 3)};
}

std::shared_ptr<Mesh> awayTriangle() {
    auto mesh = std::make_shared<Mesh>("WarmUp");
    mesh->setVertices({{kAway, kAway, 0}, {kAway + 1, kAway, 0}, {kAway, kAway + 1, 0}});
    mesh->setTriangles({0, 1, 2});
    return mesh;
}

RenderFrame oneCamera(CameraView view) {
    RenderFrame frame;
    frame.cameras.push_back(std::move(view));
    return frame;
}

RenderFrame meshFrame(const std::shared_ptr<Mesh>& mesh, const char* shader,
                      const std::shared_ptr<Texture>& picture, bool transparent) {
    auto material = std::make_shared<Material>(shader);
    material->mainTexture = picture;
    MeshDraw draw;
    draw.mesh = mesh;
    draw.material = material;
    draw.subMeshes = {0};
    draw.shaderKind = material->shaderKind();
    CameraView view;
    (transparent ? view.transparent : view.opaque).push_back(std::move(draw));
    return oneCamera(std::move(view));
}

RenderFrame particleFrame(const std::shared_ptr<Texture>& picture, bool additive) {
    CameraView view;
    for (Vec3 p : {Vec3(kAway, kAway, 0), Vec3(kAway + 1, kAway, 0), Vec3(kAway, kAway + 1, 0)})
        view.particleVertices.push_back(ParticleVertex{p, Vec2(0), Vec4(1)});
    view.particles.push_back(ParticleBatch{picture, additive, 0, 3});
    return oneCamera(std::move(view));
}

RenderFrame uiFrame(const std::shared_ptr<Texture>& picture, bool flowLight) {
    RenderFrame frame;
    for (Vec2 p : {Vec2(kAway, kAway), Vec2(kAway + 1, kAway), Vec2(kAway, kAway + 1)})
        frame.uiVertices.push_back(UiVertex{p, Vec2(0), Vec4(1)});
    UiBatch batch;
    batch.texture = picture;
    if (flowLight) batch.material = std::make_shared<Material>("UI/FlowLight");
    batch.vertexCount = 3;
    frame.uiBatches.push_back(std::move(batch));
    return frame;
}

} // namespace

std::vector<RenderFrame> drawWarmUpFrames() {
    const auto pictures = pictureKinds();
    const auto mesh = awayTriangle();
    std::vector<RenderFrame> frames;

    // What the first scene of a mode draws: the shadow pass, lit meshes, the sky, the menu.
    CameraView shadowPass;
    shadowPass.shadows = true;
    shadowPass.shadowCasters.push_back(ShadowCaster{mesh, Mat4(1.0f)});
    frames.push_back(oneCamera(std::move(shadowPass)));
    for (const auto& p : pictures) frames.push_back(meshFrame(mesh, "Standard", p, false));
    CameraView sky;
    sky.sky = std::make_shared<Material>("Skybox/Gradient");
    frames.push_back(oneCamera(std::move(sky)));
    for (const auto& p : pictures) frames.push_back(uiFrame(p, false));

    // Then what comes into view later: see-through and unlit meshes, the
    // dissolve, particles and the light streak over the UI.
    for (const auto& p : pictures) frames.push_back(meshFrame(mesh, "Standard", p, true));
    for (const char* shader : {"Unlit/Color", "Custom/dfs"})
        for (bool transparent : {false, true})
            for (const auto& p : pictures) frames.push_back(meshFrame(mesh, shader, p, transparent));
    for (bool additive : {true, false})
        for (const auto& p : pictures) frames.push_back(particleFrame(p, additive));
    for (const auto& p : pictures) frames.push_back(uiFrame(p, true));
    return frames;
}

} // namespace engine
