#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Material;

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

// A shader the renderer knows: its program and the default values of its
// properties, which a new material of that shader starts with (game code
// reads some of them back, such as the dissolve's starting "_Clip").
class Shader {
public:
    std::string name;
    ShaderKind kind = ShaderKind::Lit;
    std::map<std::string, float> floats;
    std::map<std::string, Vec4> colors;

    // Null for a name the renderer does not know (such materials draw as
    // "Standard").
    static const Shader* find(std::string_view name);
    static const std::vector<Shader>& all();

    // The program a material draws with.
    static ShaderKind kindOf(const Material& material);
    // Drawn after the opaque scene, blended and sorted back to front:
    // "Unlit/Transparent", and lit or dissolving materials whose "_Mode"
    // is 2 (fade) or 3 (transparent).
    static bool isTransparent(const Material& material);
};

} // namespace engine
