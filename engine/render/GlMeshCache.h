#pragma once

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Mesh;

// A mesh's GL buffers: interleaved vertices and every sub-mesh's indices
// one after another.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<GLsizei> counts;      // indices per sub-mesh
    std::vector<const void*> offsets; // byte offsets per sub-mesh
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> owner;
};

// Uploads meshes on first use and again whenever their version changes;
// buffers of meshes that no longer exist are freed by sweep().
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh& get(const std::shared_ptr<Mesh>& mesh);
    // Whether get() would give the mesh's buffers without uploading them.
    bool holds(const Mesh& mesh) const;
    // The meshes get() has uploaded since the last call, for identity only.
    std::vector<const Mesh*> takeUploaded() { return std::exchange(uploaded_, {}); }
    void sweep();

private:
    static void upload(const Mesh& mesh, GlMesh& gl);
    static void release(GlMesh& gl);

    std::unordered_map<const Mesh*, GlMesh> meshes_;
    std::vector<const Mesh*> uploaded_;
};

} // namespace engine
