#pragma once

namespace engine {

// The programs the renderer has; a material names one by its shader name.
enum class ShaderKind {
    Lit,              // "Standard": one directional light, ambient, shadows, fog
    Dissolve,         // "Custom/dfs": lit, eaten away by noise below "_Clip"
    Unlit,            // "Unlit/Texture", "Unlit/Color": texture times colour
    UnlitTransparent, // "Unlit/Transparent": the same, alpha blended
    SkyGradient,      // "Skybox/Gradient": vertical gradient, stars, sun
    SkySixSided,      // "Skybox/6 Sided": six pictures around the camera
    Ui,               // "UI/Default"
    UiFlowLight,      // "UI/FlowLight": a light streak moving over an image
    ParticleAlpha,    // "Particles/Alpha Blended"
    ParticleAdditive, // "Particles/Additive"
};

} // namespace engine
