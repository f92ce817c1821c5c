#include "objects/getshader.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

void getshader::awake() {
    material = std::make_shared<engine::Material>("Custom/dfs");
    if (auto* renderer = getComponent<engine::MeshRenderer>()) renderer->setSharedMaterial(material);
}

void getshader::onEnable() {
    if (started_) return; // the clip value is read once, when first enabled
    started_ = true;
    v = material->getFloat("_Clip");
    material->setFloat("_Mode", 3);
}

void getshader::update() {
    // A step per frame, not per second, and no lower bound.
    v -= 0.001f;
    material->setFloat("_Clip", v);
}
