// A mesh file as the level generator writes it (binary) or as one is written
// by hand (JSON), read by the engine's mesh reader; every input is tried as
// both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonText.h"
#include "engine/render/MeshReader.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (auto mesh = engine::MeshReader::readBinary(fuzz::text(data, size), error)) mesh->bounds();
    auto document = engine::parseJsonText(fuzz::text(data, size), error);
    if (!document) return 0;
    engine::FieldReader reader("input.json", engine::ComponentRegistry::instance(), false);
    auto mesh = engine::MeshReader::read(*document, engine::JsonPointer(), reader);
    if (mesh) mesh->bounds();
    return 0;
}
