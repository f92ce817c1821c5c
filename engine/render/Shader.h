#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/ShaderKind.h"

namespace engine {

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

    // Drawn after the opaque scene, blended and sorted back to front:
    // "Unlit/Transparent", and lit or dissolving materials whose "_Mode"
    // is 2 (fade) or 3 (transparent).
    static bool isTransparent(ShaderKind kind, float mode);
};

} // namespace engine
