#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/render/Mesh.h"

namespace engine {

MeshCollider::MeshCollider() = default;

// The scaled shape held by the base refers to tree_, which goes first.
MeshCollider::~MeshCollider() { leaveWorld(); }

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // The old tree stays alive until the world has let go of shapes built on it.
    auto oldEdges = std::move(edges_);
    auto oldTree = std::move(tree_);
    auto oldTriangles = std::move(triangles_);
    auto oldIndices = std::move(indices_);
    auto oldMesh = std::move(mesh_);
    mesh_ = std::move(mesh);
    indices_.clear();
    if (mesh_) {
        const auto vertexCount = mesh_->vertices.size();
        const auto& in = mesh_->indices;
        for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
            if (in[i] >= vertexCount || in[i + 1] >= vertexCount || in[i + 2] >= vertexCount) continue;
            indices_.insert(indices_.end(), {int(in[i]), int(in[i + 1]), int(in[i + 2])});
        }
    }
    if (!indices_.empty()) {
        btIndexedMesh part;
        part.m_numTriangles = int(indices_.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(mesh_->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        triangles_ = std::make_unique<btTriangleIndexVertexArray>();
        triangles_->addIndexedMesh(part, PHY_INTEGER);
        tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
        edges_ = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(tree_.get(), edges_.get());
    }
    geometryChanged();
}

void MeshCollider::setSharedMesh(const std::shared_ptr<Mesh>& mesh) {
    setMesh(mesh ? std::make_shared<const CollisionMesh>(mesh->toCollisionMesh()) : nullptr);
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    geometryChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    if (!tree_) return nullptr;
    if (convex_) {
        // Bullet adds its margin outside a hull; shrinking the hull by the
        // margin first keeps the surface where the mesh has it.
        std::vector<Vec3> points;
        points.reserve(indices_.size());
        for (int index : indices_) points.push_back(mesh_->vertices[size_t(index)] * scale);
        btConvexHullComputer computer;
        auto hull = std::make_unique<btConvexHullShape>();
        const float margin = hull->getMargin();
        computer.compute(&points.front().x, sizeof(Vec3), int(points.size()), margin, 0.25f);
        for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), bullet::toBt(scale));
}

float MeshCollider::innerRadius(Vec3) const { return 0; }

float MeshCollider::volume(Vec3 scale) const {
    if (!mesh_ || indices_.empty()) return 0;
    Vec3 lo(mesh_->vertices[size_t(indices_[0])]), hi(lo);
    for (int index : indices_) {
        lo = glm::min(lo, mesh_->vertices[size_t(index)]);
        hi = glm::max(hi, mesh_->vertices[size_t(index)]);
    }
    Vec3 extent = (hi - lo) * scale;
    return extent.x * extent.y * extent.z;
}

} // namespace engine
