#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/FieldReader.h"
#include "engine/render/Mesh.h"

namespace engine {

// A mesh written as JSON (a ".json" mesh file):
//   {"vertices": [[x, y, z], ...], "normals": [...], "uv": [[u, v], ...],
//    "colors": [[r, g, b, a], ...], "subMeshes": [[0, 1, 2, ...], ...]}
// Triangles run clockwise seen from the front. Normals, uvs and colours
// are optional (normals are then computed); each given list needs one
// entry per vertex, and every index must name a vertex.
class MeshReader {
public:
    // Null, with the fault reported, for a malformed mesh.
    static std::shared_ptr<Mesh> read(const Json& j, const JsonPointer& at, FieldReader& reader);
    // A binary mesh file (MeshFile.h). Null for a short or damaged file,
    // with what is wrong in error. Reports nothing and touches nothing
    // shared, so worker threads may read meshes.
    static std::shared_ptr<Mesh> readBinary(std::string_view bytes, std::string& error);
    static std::shared_ptr<Mesh> readBinaryFile(const std::filesystem::path& file, std::string& error);
};

} // namespace engine
