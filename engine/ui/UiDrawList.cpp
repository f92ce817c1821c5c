/*
 * Flattens a scene's UI into one list of screen-space quads. The walker visits the nodes of each
 * canvas with placement, alpha and clip supplied, and each enabled Graphic there builds its mesh
 * in local units before the corners are mapped to the screen. Quads keep the order of the visit.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalker.h"

namespace engine {

std::vector<UiQuad> buildUiDrawList(Scene& scene, int screenWidth, int screenHeight) {
    std::vector<UiQuad> quads;
    std::vector<UiMeshQuad> mesh;
    Vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    for (Canvas* canvas : UiWalker::canvasesInDrawOrder(scene)) {
        UiWalker::walk(*canvas, screen, [&](const UiNode& node) {
            if (node.hasClip && (node.clip.z <= 0 || node.clip.w <= 0)) return;
            node.object->forEachComponent<Graphic>([&](Graphic* g) {
                if (!g->enabled()) return;
                // Each factor is clamped before multiplying, so a tint of 2 cannot brighten a
                // colour of 0.5.
                Vec4 color =
                    glm::clamp(g->color(), Vec4(0), Vec4(1)) * glm::clamp(g->tint(), Vec4(0), Vec4(1));
                color.w *= node.alpha;
                // Leaving before buildMesh() spares invisible text its layout and glyph
                // rasterising.
                if (color.w <= 0) return;
                // Meshes are appended to, so leftovers would be drawn again with this graphic's
                // colour.
                mesh.clear();
                g->buildMesh(node.placement.rect, node.placement.toScreen.pixelsPerUnit(), mesh);
                for (const UiMeshQuad& m : mesh) {
                    UiQuad q;
                    for (size_t i = 0; i < 4; ++i) q.corners[i] = node.placement.toScreen.apply(m.corners[i]);
                    q.uvs = m.uvs;
                    q.color = color;
                    q.texture = m.texture;
                    q.material = g->material();
                    q.hasClip = node.hasClip;
                    q.clipRect = node.clip;
                    quads.push_back(std::move(q));
                }
            });
        });
    }
    return quads;
}

} // namespace engine
