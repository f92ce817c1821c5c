#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType {
    Simple,
    // Nine pieces: the corners keep their size, the edges and centre stretch.
    Sliced,
    // Only fillAmount of the picture shows, cut by fillMethod.
    Filled,
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (a sprite, or plain white without one) tinted by its colour.
class Image : public Graphic {
public:
    // Shared, as loaded pictures are: the same sprite may sit on many images.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    bool hasSprite() const { return sprite_ && sprite_->texture; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    // Keeps the picture's shape, centred in the rect (simple and filled).
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // The sliced border in sprite pixels: left, bottom, right, top.
    Vec4 border() const { return border_; }
    void setBorder(Vec4 border) { border_ = border; }
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool fill) { fillCenter_ = fill; }

    // Sprite pixels per canvas unit; 1 shows a picture pixel for pixel on the
    // reference layout.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float ppu);

    // Sizes the rect to the sprite's pixel size (in canvas units).
    void setNativeSize();

    void buildMesh(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) override;

private:
    Vec4 aspectRect(Vec4 rect) const;
    void buildSimple(Vec4 rect, std::vector<UiMeshQuad>& out) const;
    void buildSliced(Vec4 rect, std::vector<UiMeshQuad>& out) const;
    void buildLinearFill(Vec4 rect, std::vector<UiMeshQuad>& out) const;
    void buildRadialFill(Vec4 rect, std::vector<UiMeshQuad>& out) const;
    // Texture coordinates of a point given as fractions of the sprite.
    Vec2 spriteUv(Vec2 fraction) const;

    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    Vec4 border_{0, 0, 0, 0};
    bool fillCenter_ = true;
    float pixelsPerUnit_ = 1;
};

} // namespace engine
