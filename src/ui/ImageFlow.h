#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
class Material;
} // namespace engine

// A light streak sweeping over a UI image, drawn by the flow-light shader.
// The rates place the streak on the image's own sprite rather than on the
// whole atlas page it is cut from.
class ImageFlow : public engine::Component {
public:
    float widthRate = 1;
    float heightRate = 1;
    float xOffsetRate = 0;
    float yOffsetRate = 0;
    std::string shader = "UI/FlowLight";
    engine::Vec4 color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    float power = 0.55f;
    float speed = 1;
    float largeWidth = 0.003f;
    float littleWidth = 0.0003f;
    float length = 0.1f;
    float skewRadio = 0.2f;
    float moveTime = 0;

    void awake() override;
    void start() override;
    void update() override;

    const std::shared_ptr<engine::Material>& material() const { return material_; }

private:
    void applyProperties();

    engine::Ref<engine::Image> image_;
    std::shared_ptr<engine::Material> material_;
};
