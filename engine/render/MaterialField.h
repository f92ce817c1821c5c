#pragma once

#include <memory>

#include "engine/assets/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialReader.h"

namespace engine {

// A material slot as a template writes it: a material resource path, an
// inline material object (see MaterialReader), or null.
struct MaterialField {
    std::shared_ptr<Material> material;
};

template <> struct FieldCodec<MaterialField> {
    static std::optional<FieldValue<MaterialField>> read(const Json& j, const JsonPointer& at,
                                                         FieldReader& r) {
        if (j.is_object()) {
            auto material = MaterialReader::read(j, at, r);
            if (!material) return std::nullopt;
            // Each instance gets its own copy, as a hand-made material would be.
            return [material](const InstanceScope&) {
                return MaterialField{std::make_shared<Material>(*material)};
            };
        }
        auto shared = FieldCodec<std::shared_ptr<Material>>::read(j, at, r);
        if (!shared) return std::nullopt;
        return [shared = std::move(*shared)](const InstanceScope& scope) {
            return MaterialField{shared(scope)};
        };
    }
};

} // namespace engine
