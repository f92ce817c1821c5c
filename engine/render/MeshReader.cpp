/*
 * Builds a Mesh from parsed JSON or from the bytes of a binary mesh file. The JSON path reads each
 * list through FieldCodec, checks counts and indices itself and reports faults to the FieldReader,
 * while the binary path leaves the checks to decodeMeshFile and hands faults back as a string.
 * Both fill the mesh in the same order: vertices, uv, colours, triangles by sub-mesh, and normals
 * last, either given or computed.
 */
#include "engine/render/MeshReader.h"

#include <cstring>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonFile.h"
#include "engine/render/MeshFile.h"

namespace engine {
namespace {

// An absent key counts as success and leaves out untouched, so an optional list stays empty. False
// means the key was there but its value could not be read.
template <class T>
bool readList(const Json& j, const char* key, const JsonPointer& at, FieldReader& r, std::vector<T>& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    auto v = FieldCodec<std::vector<T>>::read(*it, at / key, r);
    if (!v) return false;
    out = (*v)(InstanceScope{});
    return true;
}

// Regroups packed floats by copying their bytes: 12 floats become four Vec3. The integer division
// drops a remainder too short to fill a V.
template <class V> std::vector<V> vectors(const std::vector<float>& flat) {
    // The byte copy needs V to be nothing but its floats, without padding.
    static_assert(sizeof(V) == V::length() * sizeof(float));
    std::vector<V> out(flat.size() / V::length());
    if (!out.empty()) std::memcpy(out.data(), flat.data(), out.size() * sizeof(V));
    return out;
}

} // namespace

std::shared_ptr<Mesh> MeshReader::readBinary(std::string_view bytes, std::string& error) {
    auto data = decodeMeshFile(bytes, error);
    if (!data) return nullptr;
    // A decoded file is whole, so none of these setters refuses (and logs).
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices(vectors<Vec3>(data->vertices));
    mesh->setUv(vectors<Vec2>(data->uv));
    mesh->setColors(vectors<Vec4>(data->colors));
    for (size_t s = 0; s < data->subMeshes.size(); ++s)
        mesh->setTriangles(std::move(data->subMeshes[s]), static_cast<int>(s));
    // Computed normals depend on positions and triangles, so this step follows both.
    if (data->normals.empty())
        mesh->recalculateNormals();
    else
        mesh->setNormals(vectors<Vec3>(data->normals));
    return mesh;
}

std::shared_ptr<Mesh> MeshReader::readBinaryFile(const std::filesystem::path& file, std::string& error) {
    const auto bytes = fileBytes(file);
    if (!bytes) {
        error = "cannot be read";
        return nullptr;
    }
    return readBinary(*bytes, error);
}

std::shared_ptr<Mesh> MeshReader::read(const Json& j, const JsonPointer& at, FieldReader& r) {
    if (!j.is_object()) {
        r.expected(at, "a mesh object {\"vertices\": ..., \"subMeshes\": ...}", j);
        return nullptr;
    }
    // An unknown key is reported but does not end the read.
    for (const auto& [key, v] : j.items())
        if (key != "vertices" && key != "normals" && key != "uv" && key != "colors" && key != "subMeshes")
            r.error(at / key, "unknown mesh key (vertices, normals, uv, colors, subMeshes)");
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    std::vector<Vec4> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    if (!readList(j, "vertices", at, r, vertices) || !readList(j, "normals", at, r, normals) ||
        !readList(j, "uv", at, r, uv) || !readList(j, "colors", at, r, colors) ||
        !readList(j, "subMeshes", at, r, subMeshes))
        return nullptr;
    // Zero entries pass because the list may have been left out; 3 normals for 4 vertices are an
    // error.
    auto sameCount = [&](size_t n, const char* key) {
        if (n == 0 || n == vertices.size()) return true;
        r.error(at / key, std::to_string(n) + " entries for " + std::to_string(vertices.size()) +
                              " vertices; expected one per vertex");
        return false;
    };
    if (!sameCount(normals.size(), "normals") || !sameCount(uv.size(), "uv") ||
        !sameCount(colors.size(), "colors"))
        return nullptr;
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const auto& indices = subMeshes[s];
        if (indices.size() % 3 != 0) {
            r.error(at / "subMeshes" / s,
                    std::to_string(indices.size()) + " indices; expected three per triangle");
            return nullptr;
        }
        // Indices are unsigned, so an upper bound is enough: with 4 vertices, 3 passes and 4 is
        // refused. The check runs before the Mesh is made, so no partly filled one is returned.
        for (size_t i = 0; i < indices.size(); ++i)
            if (indices[i] >= vertices.size()) {
                r.error(at / "subMeshes" / s / i, "index " + std::to_string(indices[i]) + " is past the " +
                                                      std::to_string(vertices.size()) + " vertices");
                return nullptr;
            }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices(std::move(vertices));
    mesh->setUv(std::move(uv));
    mesh->setColors(std::move(colors));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        mesh->setTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    if (normals.empty())
        mesh->recalculateNormals();
    else
        mesh->setNormals(std::move(normals));
    return mesh;
}

} // namespace engine
