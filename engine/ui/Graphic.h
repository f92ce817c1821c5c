#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform;

// A quad of a graphic in the graphic's own units, relative to its pivot.
// Corners run bottom-left, bottom-right, top-right, top-left.
struct UiMeshQuad {
    std::array<Vec2, 4> corners{};
    std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    std::shared_ptr<Texture> texture;
};

// Something the UI draws and the pointer can hit: images, raw images, texts.
class Graphic : public Component {
public:
    // Straight alpha. Values above 1 draw as 1.
    Vec4 color() const { return color_; }
    void setColor(Vec4 color) { color_ = color; }
    float alpha() const { return color_.w; }
    void setAlpha(float alpha) { color_.w = alpha; }
    // A second colour multiplied in when drawing, kept apart from color() so
    // a button's state tint and a panel's colour fades do not fight.
    Vec4 tint() const { return tint_; }
    void setTint(Vec4 tint) { tint_ = tint; }
    // Whether the pointer stops on this graphic. It does even where the
    // graphic is transparent: invisible blockers are a common tool.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }
    // A special UI shader for this graphic (the flow light); null is plain.
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    RectTransform* rectTransform() const;

    // Appends the graphic's quads for the rect (x, y relative to the pivot,
    // width, height). pixelsPerUnit is the on-screen scale, which text uses
    // to rasterise glyphs sharply.
    virtual void buildMesh(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) = 0;

private:
    Vec4 color_{1, 1, 1, 1};
    Vec4 tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

} // namespace engine
