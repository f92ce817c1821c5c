#include "engine/physics/CollisionTree.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

struct CollisionTree::Built {
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    btTriangleInfoMap edges;
};

CollisionTree::CollisionTree(std::shared_ptr<const CollisionMesh> mesh) : mesh_(std::move(mesh)) {
    if (!mesh_) mesh_ = std::make_shared<const CollisionMesh>();
    const auto vertexCount = mesh_->vertices.size();
    const auto& in = mesh_->indices;
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        if (in[i] >= vertexCount || in[i + 1] >= vertexCount || in[i + 2] >= vertexCount) continue;
        indices_.insert(indices_.end(), {int(in[i]), int(in[i + 1]), int(in[i + 2])});
    }
    if (indices_.empty()) {
        std::promise<std::shared_ptr<Built>> none;
        none.set_value(nullptr);
        built_ = none.get_future().share();
        return;
    }
    // The mesh and the indices are not changed after this point, so the
    // worker reads them without a lock.
    built_ = std::async(std::launch::async, [this] {
                 auto built = std::make_shared<Built>();
                 btIndexedMesh part;
                 part.m_numTriangles = int(indices_.size() / 3);
                 part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
                 part.m_triangleIndexStride = 3 * sizeof(int);
                 part.m_numVertices = int(mesh_->vertices.size());
                 part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
                 part.m_vertexStride = sizeof(Vec3);
                 part.m_indexType = PHY_INTEGER;
                 part.m_vertexType = PHY_FLOAT;
                 built->triangles.addIndexedMesh(part, PHY_INTEGER);
                 built->tree = std::make_unique<btBvhTriangleMeshShape>(&built->triangles, true, true);
                 btGenerateInternalEdgeInfo(built->tree.get(), &built->edges);
                 return built;
             }).share();
}

// A build still running is waited for: it reads this tree's indices.
CollisionTree::~CollisionTree() { built_.wait(); }

btBvhTriangleMeshShape* CollisionTree::shape() const {
    const auto& built = built_.get();
    return built ? built->tree.get() : nullptr;
}

} // namespace engine
