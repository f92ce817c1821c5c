#pragma once

#include <memory>

#include "engine/assets/FieldReader.h"
#include "engine/render/Material.h"

namespace engine {

// A material written as JSON, in a ".json" material file or inline in a
// template:
//   {"shader": "Standard", "name": "Track", "color": "#FFD27A",
//    "texture": "Images/Wood", "floats": {"_Glossiness": 0.2},
//    "colors": {"_EmissionColor": [0, 0, 0, 1]}, "textures": {"_FrontTex": "Sky/Front"}}
// Every key may be left out; the shader's defaults fill the rest. Bad
// values are reported with the file and position and skipped.
class MaterialReader {
public:
    // Null when j is not an object.
    static std::shared_ptr<Material> read(const Json& j, const JsonPointer& at, FieldReader& reader);
};

} // namespace engine
