#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Dissolves its object away: gives the renderer a material of its own on
// the dissolving shader and lowers its clip value a step every frame.
class getshader : public engine::Component {
public:
    float v = 0;
    std::shared_ptr<engine::Material> material;

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    bool started_ = false;
};
