#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/ShaderKind.h"
#include "engine/render/Texture.h"

namespace engine {

// A named shader plus its inputs. The renderer picks the program by
// shaderName ("Standard", "Custom/dfs", "Unlit/Transparent", "UI/FlowLight",
// "Skybox/Gradient"...) and reads the properties it knows; others are kept
// so game code can read back what it set. A material made for a known shader
// starts with that shader's default properties (see Shader).
class Material {
public:
    Material() : Material(std::string("Standard")) {}
    explicit Material(std::string shader);

    std::string name;
    // Fixed at construction: the program and the transparency follow from it.
    const std::string shaderName;
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;

    // The program it draws with ("Standard" for a shader name the renderer
    // does not know).
    ShaderKind shaderKind() const { return kind_; }
    // Drawn after the opaque scene, blended and sorted back to front (see
    // Shader::isTransparent); follows "_Mode".
    bool isTransparent() const { return transparent_; }

    void setFloat(const std::string& property, float value);
    float getFloat(const std::string& property, float fallback = 0) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? fallback : it->second;
    }
    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    void setColor(const std::string& property, Vec4 value) { colors_[property] = value; }
    Vec4 getColor(const std::string& property, Vec4 fallback = Vec4(1)) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? fallback : it->second;
    }
    // Textures other than the main one, such as the faces of a six-sided
    // sky ("_FrontTex"...). "_MainTex" is mainTexture itself.
    void setTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    ShaderKind kind_ = ShaderKind::Lit;
    bool transparent_ = false;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace engine
