#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/Texture.h"

namespace engine {

// Texels along each side of the directional light's shadow map: a texel is
// 4 to 8 cm across at the default shadow distance, and the map (16-bit
// depth) takes 4.5 MiB. The game's shadows (the ball's, the walls' thin ones
// along the track) look as they did at 2048; at 1024 the walls' break into
// steps.
inline constexpr int kShadowMapSize = 1536;

// Sub-meshes of one object that share a material: one draw call.
struct MeshDraw {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Mat4 model{1.0f};
    std::vector<int> subMeshes;
    bool receiveShadows = true;
    float viewDepth = 0; // distance along the camera's forward
    ShaderKind shaderKind = ShaderKind::Lit; // the material's, looked up once for the sort
};

// An object drawn into the shadow map: all its sub-meshes in one call.
struct ShadowCaster {
    std::shared_ptr<Mesh> mesh;
    Mat4 model{1.0f};
};

struct ParticleVertex {
    Vec3 position{0};
    Vec2 uv{0};
    Vec4 color{1};
};

// One emitter's billboards, as triangles in the frame's particle vertices.
struct ParticleBatch {
    std::shared_ptr<Texture> texture;
    bool additive = false;
    int firstVertex = 0;
    int vertexCount = 0;
};

struct UiVertex {
    Vec2 position{0}; // screen pixels from the bottom left
    Vec2 uv{0};
    Vec4 color{1};
};

// A run of UI triangles that share texture, material and clip: one draw.
struct UiBatch {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    bool hasClip = false;
    Vec4 clipRect{0};
    int firstVertex = 0;
    int vertexCount = 0;
};

// Everything one camera draws, culled and sorted.
struct CameraView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 background{0, 0, 0, 1};
    std::shared_ptr<Material> sky;     // null: no sky drawn
    std::vector<MeshDraw> opaque;      // grouped by program and material
    std::vector<MeshDraw> transparent; // far to near
    bool shadows = false;
    Mat4 shadowViewProjection{1.0f}; // world to the light's clip space
    float shadowTexelWorld = 0;      // world size of one shadow-map texel
    std::vector<ShadowCaster> shadowCasters;
    std::vector<ParticleVertex> particleVertices;
    std::vector<ParticleBatch> particles; // far to near
};

struct FrameLight {
    bool enabled = false;
    Vec3 toLight{0, 1, 0}; // unit, towards the light
    Vec3 color{1};         // times intensity
    float shadowStrength = 0;
};

// One frame of drawing as plain data: what the renderer decided, for a GL
// device to execute or a null device to skip. Each entry is one draw call.
struct RenderFrame {
    int width = 1, height = 1;
    FrameLight light;
    Vec3 ambientSky{0}, ambientEquator{0}, ambientGround{0};
    bool fog = false;
    Vec3 fogColor{0};
    float fogStart = 0, fogEnd = 0;
    std::vector<CameraView> cameras;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
};

} // namespace engine
