#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A named shader plus its inputs. The renderer picks the program by
// shaderName ("Standard", "Custom/dfs", "Unlit/Transparent", "UI/FlowLight",
// "Skybox/Gradient"...) and reads the properties it knows; others are kept
// so game code can read back what it set.
class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shaderName(std::move(shader)) {}

    std::string name;
    std::string shaderName = "Standard";
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;

    void setFloat(const std::string& property, float value) { floats_[property] = value; }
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
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& colors() const { return colors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> colors_;
};

} // namespace engine
