#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace engine {

Material::Material(std::string shader) : shaderName(std::move(shader)) {
    if (const Shader* s = Shader::find(shaderName)) {
        floats_ = s->floats;
        colors_ = s->colors;
    }
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    if (texture)
        textures_[property] = std::move(texture);
    else
        textures_.erase(property);
}

std::shared_ptr<Texture> Material::getTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

} // namespace engine
