/*
 * Holds the vertex arrays and index lists of a mesh and keeps every index below the vertex count:
 * setVertices and setTriangles each check against the other's data and refuse a change that would
 * break this. Vertices therefore have to be set before the triangles that use them. Every change
 * goes through changed(), which raises the version and marks the cached bounds stale;
 * combineMeshes writes the arrays directly and calls it at the end.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

const std::vector<std::uint32_t> kNoTriangles;

// Gives one past the highest index in use, which is the number of vertices the triangles need:
// indices 0, 1, 5 give 6. The flag tells no indices at all (0) from a highest index of 0 (1).
std::uint32_t highestIndex(const std::vector<std::vector<std::uint32_t>>& subMeshes) {
    std::uint32_t top = 0;
    bool any = false;
    for (const auto& sub : subMeshes)
        for (std::uint32_t i : sub) {
            top = std::max(top, i);
            any = true;
        }
    return any ? top + 1 : 0;
}

} // namespace

void Mesh::changed() {
    ++version_;
    boundsDirty_ = true;
}

// Replacing a mesh by one with fewer vertices needs clear() or a smaller sub-mesh count first,
// since the old triangles still count here. Normals, uvs and colours are not resized along with
// the vertices.
bool Mesh::setVertices(std::vector<Vec3> vertices) {
    if (highestIndex(subMeshes_) > vertices.size()) {
        Log::error("Mesh \"" + name + "\": " + std::to_string(vertices.size()) +
                   " vertices are fewer than its triangles use; vertices left unchanged");
        return false;
    }
    vertices_ = std::move(vertices);
    changed();
    return true;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    changed();
}

void Mesh::setUv(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    changed();
}

void Mesh::setColors(std::vector<Vec4> colors) {
    colors_ = std::move(colors);
    changed();
}

void Mesh::setSubMeshCount(int count) {
    // A negative count is taken as 0; cast to size_t unchanged it would become a huge size.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    changed();
}

const std::vector<std::uint32_t>& Mesh::triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::setTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return false;
    if (indices.size() % 3 != 0) {
        Log::error("Mesh \"" + name + "\": " + std::to_string(indices.size()) +
                   " triangle indices are not a whole number of triangles; sub-mesh left unchanged");
        return false;
    }
    // All indices are checked before anything is stored, so a refused list changes neither the
    // sub-mesh nor the count.
    for (std::uint32_t i : indices)
        if (i >= vertices_.size()) {
            Log::error("Mesh \"" + name + "\": triangle index " + std::to_string(i) + " is past the " +
                       std::to_string(vertices_.size()) + " vertices; sub-mesh left unchanged");
            return false;
        }
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    changed();
    return true;
}

std::vector<std::uint32_t> Mesh::allTriangles() const {
    std::vector<std::uint32_t> out;
    for (const auto& sub : subMeshes_) out.insert(out.end(), sub.begin(), sub.end());
    return out;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& sub : subMeshes_) n += sub.size() / 3;
    return static_cast<int>(n);
}

// Adds each triangle's cross product to its three corners and normalises the sums. Only corners
// sharing an index are smoothed together; vertices at the same position under different indices
// keep separate normals, which preserves hard edges.
void Mesh::recalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (const auto& sub : subMeshes_)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            Vec3 a = vertices_[sub[t]], b = vertices_[sub[t + 1]], c = vertices_[sub[t + 2]];
            Vec3 face = glm::cross(b - a, c - a); // length is twice the area: a natural weight
            n[sub[t]] += face;
            n[sub[t + 1]] += face;
            n[sub[t + 2]] += face;
        }
    // A vertex in no triangle, or whose faces cancel out, has a zero sum; normalising that would
    // divide by zero, so it gets the up vector.
    for (Vec3& v : n) v = math::sqrMagnitude(v) > 0 ? glm::normalize(v) : math::kUp;
    setNormals(std::move(n));
}

// Recomputed only on the first call after a change; the mutable cache lets a const mesh do this.
// An empty mesh gets default bounds.
Bounds Mesh::bounds() const {
    if (boundsDirty_) {
        if (vertices_.empty()) {
            bounds_ = {};
        } else {
            // Both start at the opposite extreme so the first vertex replaces them. lowest() is
            // the most negative float, whereas min() would be a tiny positive one.
            Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (const Vec3& v : vertices_) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            bounds_ = Bounds::fromMinMax(lo, hi);
        }
        boundsDirty_ = false;
    }
    return bounds_;
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.clear();
    changed();
}

void Mesh::combineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes) {
    clear();
    // Attributes that only some pieces have are filled in for the others, so
    // every array keeps one entry per vertex.
    bool anyUv = false, anyColors = false;
    for (const auto& p : pieces) {
        if (!p.mesh) continue;
        anyUv = anyUv || p.mesh->uv().size() == p.mesh->vertices().size();
        anyColors = anyColors || p.mesh->colors().size() == p.mesh->vertices().size();
    }
    std::vector<std::uint32_t> merged;
    for (const auto& p : pieces) {
        if (!p.mesh) continue;
        const Mesh& src = *p.mesh;
        if (p.subMeshIndex < 0 || p.subMeshIndex >= src.subMeshCount()) {
            Log::warning("Mesh \"" + name + "\": combined piece \"" + src.name + "\" has no sub-mesh " +
                         std::to_string(p.subMeshIndex) + "; left out");
            continue;
        }
        // Indices of this piece shift by the vertices already placed: after a piece of 4 vertices,
        // index 2 becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const size_t count = src.vertices().size();
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale:
        // scaling x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;

        std::vector<Vec3> srcNormals = src.normals();
        // Missing normals are computed on a copy, as the source mesh is const and may be shared.
        if (srcNormals.size() != count) {
            Mesh copy = src;
            copy.recalculateNormals();
            srcNormals = copy.normals();
        }
        // All the source's vertices are copied, not just those its chosen sub-mesh uses, so the
        // indices need only the base offset. Two pieces from one mesh repeat its vertices.
        for (size_t i = 0; i < count; ++i) {
            vertices_.push_back(math::transformPoint(p.transform, src.vertices()[i]));
            normals_.push_back(math::normalized(normalMatrix * srcNormals[i]));
            if (anyUv) uv_.push_back(src.uv().size() == count ? src.uv()[i] : Vec2(0));
            if (anyColors) colors_.push_back(src.colors().size() == count ? src.colors()[i] : Vec4(1));
        }
        std::vector<std::uint32_t> indices = src.triangles(p.subMeshIndex);
        for (std::uint32_t& i : indices) i += base;
        // Swapping two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1.
        if (mirrored)
            for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        if (mergeSubMeshes)
            merged.insert(merged.end(), indices.begin(), indices.end());
        else
            subMeshes_.push_back(std::move(indices));
    }
    // Added even when no piece contributed, so merging always leaves exactly one sub-mesh,
    // possibly empty.
    if (mergeSubMeshes) subMeshes_.push_back(std::move(merged));
    changed();
}

CollisionMesh Mesh::toCollisionMesh() const { return CollisionMesh{vertices_, allTriangles()}; }

} // namespace engine
