/*
 * Gives an image a material of its own and feeds it the effect's settings and the current time on
 * every update. Without an Image on the object material_ stays null, and start and update do
 * nothing.
 */
#include "ui/ImageFlow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

void ImageFlow::awake() {
    auto* image = gameObject().getComponent<engine::Image>();
    if (!image) return;
    image_ = engine::Ref<engine::Image>(image);
    material_ = std::make_shared<engine::Material>(shader);
    // Without a sprite the four rates keep the values they already have.
    if (image->hasSprite()) {
        // The sprite's rect is kept in texture coordinates already.
        const engine::Vec4 rect = image->sprite()->rect;
        widthRate = rect.z;
        heightRate = rect.w;
        xOffsetRate = rect.x;
        yOffsetRate = rect.y;
    }
    image->setMaterial(material_);
}

void ImageFlow::start() {
    if (material_) applyProperties();
}

void ImageFlow::update() {
    if (!material_) return;
    // The engine's running time, not a sum kept here, so missed updates cause no drift.
    moveTime = static_cast<float>(engine::time().time);
    applyProperties();
}

void ImageFlow::applyProperties() {
    // Clamped in the fields themselves, so a skewRadio of 1.4 reads 1 afterwards and a length of
    // 0.8 reads 0.5.
    skewRadio = std::clamp(skewRadio, 0.0f, 1.0f);
    length = std::clamp(length, 0.0f, 0.5f);
    engine::Material& m = *material_;
    m.setColor("_FlowlightColor", color);
    m.setFloat("_Power", power);
    m.setFloat("_MoveSpeed", speed);
    m.setFloat("_LargeWidth", largeWidth);
    m.setFloat("_LittleWidth", littleWidth);
    m.setFloat("_SkewRadio", skewRadio);
    m.setFloat("_Lengthlitandlar", length);
    m.setFloat("_MoveTime", moveTime);
    m.setFloat("_WidthRate", widthRate);
    m.setFloat("_HeightRate", heightRate);
    m.setFloat("_XOffset", xOffsetRate);
    m.setFloat("_YOffset", yOffsetRate);
}
