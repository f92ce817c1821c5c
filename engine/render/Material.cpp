/*
 * Starts a material from its shader's defaults and keeps the transparency flag in step with the
 * "_Mode" float. An unknown shader name leaves the kind at Lit with no default properties.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace engine {

namespace {
const std::string kMode = "_Mode";
}

Material::Material(std::string shader) : shaderName(std::move(shader)) {
    if (const Shader* s = Shader::find(shaderName)) {
        kind_ = s->kind;
        floats_ = s->floats;
        colors_ = s->colors;
    }
    // Needs kind_ and floats_ filled first; with no default for the mode, getFloat gives 0.
    transparent_ = Shader::isTransparent(kind_, getFloat(kMode));
}

void Material::setFloat(const std::string& property, float value) {
    floats_[property] = value;
    if (property == kMode) transparent_ = Shader::isTransparent(kind_, value);
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    // A null texture removes the entry, so the map holds no null pointers.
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
