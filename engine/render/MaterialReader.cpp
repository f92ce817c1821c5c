/*
 * Builds a material from JSON in two steps: the shader name first, because the constructor fills
 * in that shader's defaults, then the other keys, which overwrite them. Values go through the
 * FieldCodec for their type; one that fails to read is skipped and reading goes on, so null comes
 * back only for input that is not an object.
 */
#include "engine/render/MaterialReader.h"

#include "engine/assets/FieldCodec.h"

namespace engine {
namespace {

// Reads a field and resolves it at once with an empty InstanceScope, giving a plain value rather
// than one made per instance.
template <class T> std::optional<T> value(const Json& j, const JsonPointer& at, FieldReader& r) {
    auto v = FieldCodec<T>::read(j, at, r);
    if (!v) return std::nullopt;
    return (*v)(InstanceScope{});
}

} // namespace

std::shared_ptr<Material> MaterialReader::read(const Json& j, const JsonPointer& at, FieldReader& r) {
    if (!j.is_object()) {
        r.expected(at, "a material object {\"shader\": ...}", j);
        return nullptr;
    }
    std::string shader = "Standard";
    // A shader value that cannot be read leaves "Standard" in place.
    if (auto it = j.find("shader"); it != j.end())
        if (auto s = value<std::string>(*it, at / "shader", r)) shader = *s;
    auto material = std::make_shared<Material>(shader);
    for (const auto& [key, v] : j.items()) {
        const JsonPointer here = at / key;
        if (key == "shader") continue;
        if (key == "name") {
            if (auto s = value<std::string>(v, here, r)) material->name = *s;
        } else if (key == "color") {
            if (auto c = value<Vec4>(v, here, r)) material->color = *c;
        } else if (key == "texture") {
            if (auto t = value<std::shared_ptr<Texture>>(v, here, r)) material->mainTexture = *t;
        } else if (key == "floats" || key == "colors" || key == "textures") {
            if (!v.is_object()) {
                r.expected(here, "an object of property names to values", v);
                continue;
            }
            // Going through the setters matters: a "_Mode" float also updates the transparency,
            // and a "_MainTex" texture lands in mainTexture.
            for (const auto& [property, pv] : v.items()) {
                if (key == "floats") {
                    if (auto f = value<float>(pv, here / property, r)) material->setFloat(property, *f);
                } else if (key == "colors") {
                    if (auto c = value<Vec4>(pv, here / property, r)) material->setColor(property, *c);
                } else if (auto t = value<std::shared_ptr<Texture>>(pv, here / property, r)) {
                    material->setTexture(property, *t);
                }
            }
        } else {
            r.error(here, "unknown material key (shader, name, color, texture, floats, colors, textures)");
        }
    }
    return material;
}

} // namespace engine
