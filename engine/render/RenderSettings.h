#pragma once

#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Engine;

// Scene-wide look: the sky box, the ambient light and the fog. Game code
// swaps the sky box at run time through RenderSettings::get().skybox.
class RenderSettings : public Subsystem {
public:
    explicit RenderSettings(Engine&) {}

    // Of the current engine.
    static RenderSettings& get();

    // A "Skybox/..." material, or null for the cameras' background colour.
    std::shared_ptr<Material> skybox;

    // Ambient light from above, the horizon and below, blended by the
    // surface's facing.
    Vec4 ambientSkyColor{0.62f, 0.66f, 0.74f, 1};
    Vec4 ambientEquatorColor{0.52f, 0.52f, 0.54f, 1};
    Vec4 ambientGroundColor{0.36f, 0.34f, 0.33f, 1};
    float ambientIntensity = 1;

    bool fog = false;
    Vec4 fogColor{0.8f, 0.88f, 0.96f, 1};
    float fogStartDistance = 40;
    float fogEndDistance = 160;

    // How far in front of the camera shadows reach.
    float shadowDistance = 40;
};

} // namespace engine
