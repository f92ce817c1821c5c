/*
 * Turns a sprite and a rect into quads, cut according to the image type. buildMesh() picks a
 * builder, which appends corners and texture coordinates, and then sets the texture on the new
 * quads itself. The builders work in fractions of the picture, which spriteUv() maps to the
 * sprite's part of its texture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

UiMeshQuad rectQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
    UiMeshQuad q;
    q.corners = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
    q.uvs = {uvLo, Vec2(uvHi.x, uvLo.y), uvHi, Vec2(uvLo.x, uvHi.y)};
    return q;
}

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees`
// (counter-clockwise from +x) leaves it.
Vec2 squareEdgePoint(float degrees) {
    float rad = degrees * math::kDegToRad;
    Vec2 d(std::cos(rad), std::sin(rad));
    // Dividing by the larger component brings it to 1 or -1: 30 degrees gives (0.87, 0.5), which
    // becomes (1, 0.58).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

} // namespace

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Kept above zero because setNativeSize() and buildSliced() divide by it.
void Image::setPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1; }

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!hasSprite() || !rt) return;
    // A 200 x 100 sprite at 2 pixels per unit makes a 100 x 50 rect.
    rt->setSize(sprite_->pixelSize() / pixelsPerUnit_);
}

// The sprite's rect is x, y, width, height in texture coordinates: with (0.5, 0, 0.25, 0.5) the
// fraction (1, 1) lands on (0.75, 0.5). Without a sprite the fractions pass through.
Vec2 Image::spriteUv(Vec2 f) const {
    if (!hasSprite()) return f;
    const Vec4& r = sprite_->rect;
    return Vec2(r.x + f.x * r.z, r.y + f.y * r.w);
}

Vec4 Image::aspectRect(Vec4 r) const {
    if (!preserveAspect_ || !hasSprite()) return r;
    Vec2 px = sprite_->pixelSize();
    if (px.x <= 0 || px.y <= 0 || r.z <= 0 || r.w <= 0) return r;
    float spriteAspect = px.x / px.y;
    // A 200 x 100 sprite has aspect 2. A 300 x 100 rect is wider, so the width becomes 200 and x
    // moves by 50; in a 100 x 100 rect the height becomes 50 and y moves by 25.
    if (r.z / r.w > spriteAspect) {
        float w = r.w * spriteAspect;
        return Vec4(r.x + (r.z - w) * 0.5f, r.y, w, r.w);
    }
    float h = r.z / spriteAspect;
    return Vec4(r.x, r.y + (r.w - h) * 0.5f, r.z, h);
}

void Image::buildMesh(Vec4 rect, float, std::vector<UiMeshQuad>& out) {
    // out may already hold other graphics' quads, which must keep their own textures.
    size_t first = out.size();
    switch (type_) {
    case ImageType::Simple:
        buildSimple(rect, out);
        break;
    case ImageType::Sliced:
        buildSliced(rect, out);
        break;
    case ImageType::Filled:
        if (fillMethod_ == FillMethod::Radial360)
            buildRadialFill(aspectRect(rect), out);
        else
            buildLinearFill(aspectRect(rect), out);
        break;
    }
    std::shared_ptr<Texture> texture = hasSprite() ? sprite_->texture : nullptr;
    for (size_t i = first; i < out.size(); ++i) out[i].texture = texture;
}

void Image::buildSimple(Vec4 rect, std::vector<UiMeshQuad>& out) const {
    Vec4 r = aspectRect(rect);
    out.push_back(rectQuad(Vec2(r), Vec2(r) + Vec2(r.z, r.w), spriteUv({0, 0}), spriteUv({1, 1})));
}

// Corners and texture coordinates are cut by the same fractions, so the picture is cropped, not
// squeezed. A horizontal fill of 0.25 from origin 1 shows the right quarter; an origin other than
// 1 fills from the left or bottom.
void Image::buildLinearFill(Vec4 r, std::vector<UiMeshQuad>& out) const {
    if (fillAmount_ <= 0) return;
    Vec2 loF(0), hiF(1);
    int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin_ == 1)
        loF[axis] = 1 - fillAmount_;
    else
        hiF[axis] = fillAmount_;
    Vec2 origin(r), size(r.z, r.w);
    out.push_back(rectQuad(origin + size * loF, origin + size * hiF, spriteUv(loF), spriteUv(hiF)));
}

void Image::buildRadialFill(Vec4 r, std::vector<UiMeshQuad>& out) const {
    if (fillAmount_ <= 0) return;
    // Angles are measured in the rect squeezed to a square, so a quarter fill
    // is a quarter of the picture whatever its shape.
    static constexpr float kOriginDegrees[] = {270, 0, 90, 180};
    float start = kOriginDegrees[std::clamp(fillOrigin_, 0, 3)];
    float sweep = fillAmount_ * 360.0f;
    float lo = fillClockwise_ ? start - sweep : start;
    // fmod keeps the sign, so two turns are added first. lo ends up in [0, 360) and hi below 720,
    // hence two turns of quarters below. A clockwise quarter from the bottom runs from 180 to 270,
    // the lower left.
    lo = std::fmod(lo + 720.0f, 360.0f);
    float hi = lo + sweep;

    Vec2 centre = Vec2(r) + Vec2(r.z, r.w) * 0.5f;
    Vec2 half = Vec2(r.z, r.w) * 0.5f;
    auto toLocal = [&](Vec2 n) { return centre + n * half; };
    auto toUv = [&](Vec2 n) { return spriteUv((n + Vec2(1)) * 0.5f); };

    // Each quarter of the square takes at most one convex piece of the sweep.
    for (float quarterStart = 0; quarterStart < 720.0f; quarterStart += 90.0f) {
        float a = std::max(lo, quarterStart);
        float b = std::min(hi, quarterStart + 90.0f);
        if (b - a <= 1e-4f) continue;
        float cornerAngle = quarterStart + 45.0f;
        Vec2 pa = squareEdgePoint(a), pb = squareEdgePoint(b);
        Vec2 third = pb;
        // A piece that spans the square's corner needs it as a vertex, or the edge from pa to pb
        // would cut it off. Otherwise third repeats pb and the quad is really a triangle.
        if (a < cornerAngle && cornerAngle < b) third = squareEdgePoint(cornerAngle);
        std::array<Vec2, 4> n = {Vec2(0), pa, third, pb};
        UiMeshQuad q;
        for (size_t i = 0; i < 4; ++i) {
            q.corners[i] = toLocal(n[i]);
            q.uvs[i] = toUv(n[i]);
        }
        out.push_back(q);
    }
}

void Image::buildSliced(Vec4 r, std::vector<UiMeshQuad>& out) const {
    Vec2 px = hasSprite() ? sprite_->pixelSize() : Vec2(0);
    // Without a pixel size the border fractions below would divide by zero.
    if (px.x <= 0 || px.y <= 0) {
        buildSimple(r, out);
        return;
    }
    // Border in canvas units; a rect smaller than its borders shrinks them.
    Vec4 b = border_ / pixelsPerUnit_;
    // Left and right borders of 20 each in a rect 30 wide give 0.75, so both become 15 and the
    // middle column has no width left.
    float sx = b.x + b.z > r.z && b.x + b.z > 0 ? r.z / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.w && b.y + b.w > 0 ? r.w / (b.y + b.w) : 1.0f;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.z - b.z * sx, r.x + r.z};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.w - b.w * sy, r.y + r.w};
    // Taken from the unshrunk border, so squeezed corners still show their whole part of the
    // picture.
    float us[4] = {0, border_.x / px.x, 1 - border_.z / px.x, 1};
    float vs[4] = {0, border_.y / px.y, 1 - border_.w / px.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            // Drops empty pieces: with no border at all, only the centre quad is left.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.push_back(rectQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, spriteUv({us[i], vs[j]}),
                                   spriteUv({us[i + 1], vs[j + 1]})));
        }
    }
}

} // namespace engine
