#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/TransformInterpolator.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class MeshRenderer;
class Scene;
class RenderSettings;

// The renderer's decisions, without GL: which cameras draw what, culled to
// their view, grouped into draw calls and sorted; the light and its shadow
// volume; particle billboards; the UI batches. Both devices draw from it,
// so the null device sees the same frame as the GL one. Objects moved in
// physics steps are drawn where the corrections put them.
class RenderFrameBuilder {
public:
    // FRAME may hold the previous frame: its lists are emptied and their
    // storage is used again, so a steady scene builds without allocating.
    void build(Scene& scene, const RenderSettings& settings, int width, int height,
               const TransformInterpolator::Corrections& corrections, RenderFrame& frame);

    // A mesh renderer with something to draw, placed for this frame.
    struct Drawable {
        MeshRenderer* renderer;
        const std::shared_ptr<Mesh>* mesh; // the renderer's filter's, alive through the build
        Mat4 model;
        Vec3 center;
        float radius;
    };

private:
    // Empties a view for the next frame, keeping its lists' storage.
    void recycle(CameraView& view);
    // A stable sort that moves each draw once.
    template <class Less> void sortDraws(std::vector<MeshDraw>& draws, Less less);
    // By shader, material and mesh, in the order drawn on a tie, as the stable
    // sort would. ORDER holds the camera's order of the last frame: when it
    // still sorts this frame's draws it is the one answer, and no sort runs.
    void sortOpaque(std::vector<MeshDraw>& draws, std::vector<std::uint32_t>& order);
    struct OpaqueKey {
        ShaderKind shaderKind;
        const Material* material;
        const Mesh* mesh;
        std::uint32_t index;
        bool operator<(const OpaqueKey& other) const {
            return std::tie(shaderKind, material, mesh, index) <
                   std::tie(other.shaderKind, other.material, other.mesh, other.index);
        }
    };

    std::vector<std::vector<int>> freeSubMeshLists_; // emptied, for new draws
    std::vector<std::uint32_t> order_;                // scratch of sortDraws
    std::vector<MeshDraw> sorted_;                    // scratch of sortDraws and sortOpaque
    std::vector<OpaqueKey> opaqueKeys_;               // scratch of sortOpaque
    std::vector<std::vector<std::uint32_t>> opaqueOrders_; // each camera's, by draw order
    std::vector<Drawable> drawables_;                 // scratch of build
};

} // namespace engine
