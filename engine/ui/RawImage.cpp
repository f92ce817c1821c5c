/*
 * Draws one quad stretched over the whole rect, showing the uvRect_ part of the texture; without a
 * texture the quad is still added.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // Counts only the part shown: 512 pixels at a uv width of 0.5 give 256.
    rt->setSize(Vec2(texture_->width() * uvRect_.z, texture_->height() * uvRect_.w));
}

void RawImage::buildMesh(Vec4 r, float, std::vector<UiMeshQuad>& out) {
    UiMeshQuad q;
    q.corners = {Vec2(r.x, r.y), Vec2(r.x + r.z, r.y), Vec2(r.x + r.z, r.y + r.w), Vec2(r.x, r.y + r.w)};
    Vec2 lo(uvRect_), hi = lo + Vec2(uvRect_.z, uvRect_.w);
    q.uvs = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
    q.texture = texture_;
    out.push_back(q);
}

} // namespace engine
