/*
 * Packs a mesh's separate position, normal, uv and colour arrays into one vertex buffer and one
 * index buffer, kept under the mesh's address. get() first checks that the entry still belongs to
 * this mesh, then compares versions and calls upload() when they differ. The weak owner in each
 * entry lets sweep() find dead meshes without keeping any alive. Uploading, sweeping and
 * destruction all call GL, so the context must be current for them.
 */
#include "engine/render/GlMeshCache.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. Values
// outside 0..1 end at 0 or 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, gl] : meshes_) release(gl);
}

const GlMesh& GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    GlMesh& gl = meshes_[mesh.get()];
    // A new mesh can take the address of one that died since the last sweep.
    if (gl.owner.lock() != mesh) {
        // Puts the version back to 0, so the check below uploads a mesh whose version is not 0. A
        // brand-new entry comes through here too, with nothing to delete.
        release(gl);
        gl.owner = mesh;
    }
    if (gl.version != mesh->version()) {
        upload(*mesh, gl);
        gl.version = mesh->version();
        uploaded_.push_back(mesh.get());
    }
    return gl;
}

bool GlMeshCache::holds(const Mesh& mesh) const {
    auto held = meshes_.find(&mesh);
    // The address alone is not proof: an entry left by a dead mesh has an expired owner and does
    // not count.
    return held != meshes_.end() && held->second.owner.lock().get() == &mesh &&
           held->second.version == mesh.version();
}

void GlMeshCache::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::upload(const Mesh& mesh, GlMesh& gl) {
    const size_t n = mesh.vertices().size();
    // An array whose length differs from the vertex count is ignored as a whole, and each vertex
    // gets the default instead: an up normal, zero uv or white.
    const bool hasNormals = mesh.normals().size() == n;
    const bool hasUv = mesh.uv().size() == n;
    const bool hasColors = mesh.colors().size() == n;
    std::vector<PackedVertex> packed(n);
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = packed[i];
        Vec3 p = mesh.vertices()[i];
        Vec3 nn = hasNormals ? mesh.normals()[i] : Vec3(0, 1, 0);
        Vec2 t = hasUv ? mesh.uv()[i] : Vec2(0);
        Vec4 c = hasColors ? mesh.colors()[i] : Vec4(1);
        v = {{p.x, p.y, p.z},
             {nn.x, nn.y, nn.z},
             {t.x, t.y},
             {toByte(c.x), toByte(c.y), toByte(c.z), toByte(c.w)}};
    }
    std::vector<std::uint32_t> indices;
    gl.counts.clear();
    gl.offsets.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        // Taken before this sub-mesh's indices are appended, so it is where they start. Sub-meshes
        // of 6 and 3 indices get offsets 0 and 24 bytes.
        gl.offsets.push_back(reinterpret_cast<const void*>(indices.size() * sizeof(std::uint32_t)));
        gl.counts.push_back(static_cast<GLsizei>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }

    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    // The vertex array must be bound first, because it records the index buffer and the attribute
    // pointers set below. It is unbound at the end so that later buffer binds cannot change it.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
}

void GlMeshCache::release(GlMesh& gl) {
    if (gl.vao) {
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
    }
    gl = GlMesh{};
}

} // namespace engine
