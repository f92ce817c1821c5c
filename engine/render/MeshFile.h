#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The binary mesh file (".mesh"), as the level generator writes it: loading
// one is a few copies, where a JSON mesh of the same size is parsed number
// by number. Little-endian throughout:
//
//   "RWMESH\r\n"                 8 bytes, the file's kind
//   u32 version                  kMeshFileVersion
//   u32 flags                    1: normals, 2: uv, 4: colours
//   u32 vertexCount, u32 subMeshCount
//   u32 indexCount per sub-mesh
//   f32 x, y, z per vertex; then, as flagged, the normals (x, y, z), the
//   uvs (u, v) and the colours (r, g, b, a), one per vertex
//   u32 indices, sub-mesh after sub-mesh
//
// Nothing may follow. This part depends on the standard library alone, so
// that the generator writes the file with the very code the game reads it
// with.
struct MeshFileData {
    std::vector<float> vertices; // three per vertex
    std::vector<float> normals;  // none, or three per vertex
    std::vector<float> uv;       // none, or two per vertex
    std::vector<float> colors;   // none, or four per vertex
    std::vector<std::vector<std::uint32_t>> subMeshes;

    std::size_t vertexCount() const { return vertices.size() / 3; }
    bool operator==(const MeshFileData&) const = default;
};

inline constexpr std::uint32_t kMeshFileVersion = 1;

// The file's bytes; the data must be whole (attribute lists of the sizes
// above, every index below the vertex count).
std::string encodeMeshFile(const MeshFileData& mesh);
// Nothing, and why in error, for bytes that are not a whole mesh file of
// this version: a short or damaged file, an index past the vertices, a
// value that is not a finite number.
std::optional<MeshFileData> decodeMeshFile(std::string_view bytes, std::string& error);

} // namespace engine
