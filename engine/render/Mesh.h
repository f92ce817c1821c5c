#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

// One piece of a mesh combination: a sub-mesh of a mesh placed by a matrix.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Mat4 transform{1.0f};
};

// Triangles in a left-handed world: seen from the front, a triangle's
// corners run clockwise, so cross(b - a, c - a) points out of the front.
// The vertex attributes are parallel arrays; normals, uvs and colours are
// optional (empty) and are only used when they have one entry per vertex.
// Sub-meshes are index lists drawn each with their own material.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec4>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Refused (with a log line) when the triangles would then point past the
    // end of the vertices.
    bool setVertices(std::vector<Vec3> vertices);
    void setNormals(std::vector<Vec3> normals);
    void setUv(std::vector<Vec2> uv);
    void setColors(std::vector<Vec4> colors);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void setSubMeshCount(int count);
    // The index list of a sub-mesh; empty for one that does not exist.
    const std::vector<std::uint32_t>& triangles(int subMesh = 0) const;
    // Three indices per triangle, each below vertexCount(); anything else is
    // refused with a log line and leaves the sub-mesh as it was. The
    // sub-mesh count grows to include subMesh.
    bool setTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    // Every sub-mesh's triangles, in order.
    std::vector<std::uint32_t> allTriangles() const;
    int triangleCount() const;

    // Smooth normals from the triangles, weighted by triangle area.
    void recalculateNormals();
    Bounds bounds() const;
    void clear();

    // Grows with every change; the renderer re-uploads when it differs.
    std::uint64_t version() const { return version_; }

    // Appends the pieces' vertices, placed by their matrices, and their
    // triangles: each piece as a sub-mesh of its own, or all in one sub-mesh
    // with mergeSubMeshes. Pieces without a mesh or whose sub-mesh does not
    // exist are left out. A mirroring matrix flips the triangles' order so
    // their fronts still face out.
    void combineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = false);

    // The triangles of every sub-mesh, for a physics mesh collider.
    CollisionMesh toCollisionMesh() const;

private:
    void changed();

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Vec4> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = true;
    std::uint64_t version_ = 1;
};

} // namespace engine
