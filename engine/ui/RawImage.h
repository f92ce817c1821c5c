#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (or a window of it) stretched over the rect: pictures
// made at run time, such as a scratch card's erasable layer or a capture.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // The window shown, in texture coordinates: x, y, width, height.
    Vec4 uvRect() const { return uvRect_; }
    void setUvRect(Vec4 uvRect) { uvRect_ = uvRect; }

    // Sizes the rect to the shown window's pixel size.
    void setNativeSize();

    void buildMesh(Vec4 rect, float pixelsPerUnit, std::vector<UiMeshQuad>& out) override;

private:
    std::shared_ptr<Texture> texture_;
    Vec4 uvRect_{0, 0, 1, 1};
};

} // namespace engine
