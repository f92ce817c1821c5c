/*
 * Builds a plain triangle list and the runs of it that one draw state covers. Only the last batch
 * is compared, so states A, A, B, A give three batches.
 */
#include "engine/render/UiBatcher.h"

namespace engine {
namespace {

// Without clipping the rectangles are not compared, so a leftover one splits no batch.
bool sameState(const UiBatch& b, const UiQuad& q) {
    return b.texture == q.texture && b.material == q.material && b.hasClip == q.hasClip &&
           (!q.hasClip || b.clipRect == q.clipRect);
}

} // namespace

void UiBatcher::build(const std::vector<UiQuad>& quads, std::vector<UiVertex>& vertices,
                      std::vector<UiBatch>& batches) {
    vertices.clear();
    batches.clear();
    vertices.reserve(quads.size() * 6);
    for (const UiQuad& q : quads) {
        if (batches.empty() || !sameState(batches.back(), q)) {
            UiBatch b;
            b.texture = q.texture;
            b.material = q.material;
            b.hasClip = q.hasClip;
            b.clipRect = q.clipRect;
            b.firstVertex = static_cast<int>(vertices.size());
            batches.push_back(std::move(b));
        }
        // Two triangles sharing the diagonal from corner 0 to 2.
        for (size_t corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({q.corners[corner], q.uvs[corner], q.color});
        batches.back().vertexCount += 6;
    }
}

} // namespace engine
