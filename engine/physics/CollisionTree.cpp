/*
 * Filters a mesh's triangles at once and leaves the costly tree build to a background worker. The
 * constructor stores a shared future, and shape() blocks on it, so the mesh and index accessors
 * are usable before the build ends. Mesh, indices and finished tree are held by shared pointers,
 * because Bullet reads the vertex and index arrays in place instead of copying them.
 */
#include "engine/physics/CollisionTree.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/WorkerPool.h"

namespace engine {

// The tree keeps what Bullet's arrays point into, so that a build still
// running or queued needs nothing of the CollisionTree that asked for it.
struct CollisionTree::Built {
    std::shared_ptr<const CollisionMesh> mesh;
    std::shared_ptr<const std::vector<int>> indices;
    btTriangleIndexVertexArray triangles;
    // Declared after the triangles it points to, so it is destroyed before them.
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    btTriangleInfoMap edges;
};

namespace {

std::shared_ptr<const std::vector<int>> keptIndices(const CollisionMesh& mesh) {
    auto kept = std::make_shared<std::vector<int>>();
    const auto vertexCount = mesh.vertices.size();
    const auto& in = mesh.indices;
    // The bound i + 2 drops an incomplete last triangle: of 7 indices, the first 6 are read and
    // the seventh is ignored.
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        if (in[i] >= vertexCount || in[i + 1] >= vertexCount || in[i + 2] >= vertexCount) continue;
        kept->insert(kept->end(), {int(in[i]), int(in[i + 1]), int(in[i + 2])});
    }
    return kept;
}

} // namespace

CollisionTree::CollisionTree(std::shared_ptr<const CollisionMesh> mesh) : mesh_(std::move(mesh)) {
    if (!mesh_) mesh_ = std::make_shared<const CollisionMesh>();
    indices_ = keptIndices(*mesh_);
    if (indices_->empty()) {
        // With no triangle left, a future that is already fulfilled with null lets shape() return
        // at once, without a special case or a job.
        std::promise<std::shared_ptr<Built>> none;
        none.set_value(nullptr);
        built_ = none.get_future().share();
        return;
    }
    built_ = WorkerPool::background()
                 .submit([mesh = mesh_, indices = indices_] {
                     // Allocated before it is filled, because the tree keeps the addresses of
                     // `triangles` and `edges`; a Built must not be moved or copied afterwards.
                     auto built = std::make_shared<Built>();
                     built->mesh = mesh;
                     built->indices = indices;
                     btIndexedMesh part;
                     part.m_numTriangles = int(indices->size() / 3);
                     part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices->data());
                     part.m_triangleIndexStride = 3 * sizeof(int);
                     part.m_numVertices = int(mesh->vertices.size());
                     part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
                     // The strides and type tags describe the raw memory to Bullet. They must
                     // change along with the element types of Vec3 and the index list.
                     part.m_vertexStride = sizeof(Vec3);
                     part.m_indexType = PHY_INTEGER;
                     part.m_vertexType = PHY_FLOAT;
                     built->triangles.addIndexedMesh(part, PHY_INTEGER);
                     built->tree = std::make_unique<btBvhTriangleMeshShape>(&built->triangles, true, true);
                     // Needs the finished tree, since it looks up each triangle's neighbours
                     // through it.
                     btGenerateInternalEdgeInfo(built->tree.get(), &built->edges);
                     return built;
                 })
                 .share();
}

btBvhTriangleMeshShape* CollisionTree::shape() const {
    // A shared future can be read repeatedly; only calls made before the build ends wait. The
    // returned pointer stays owned by Built.
    const auto& built = built_.get();
    return built ? built->tree.get() : nullptr;
}

} // namespace engine
