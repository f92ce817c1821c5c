#include "engine/physics/MeshCollider.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/render/Mesh.h"

namespace engine {

MeshCollider::MeshCollider() = default;

// The scaled shape held by the base refers to tree_, which goes first.
MeshCollider::~MeshCollider() { leaveWorld(); }

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    setTree(mesh ? std::make_shared<const CollisionTree>(std::move(mesh)) : nullptr);
}

void MeshCollider::setSharedMesh(const std::shared_ptr<Mesh>& mesh) {
    setMesh(mesh ? std::make_shared<const CollisionMesh>(mesh->toCollisionMesh()) : nullptr);
}

void MeshCollider::setTree(std::shared_ptr<const CollisionTree> tree) {
    // The old tree stays alive until the world has let go of shapes built on it.
    auto oldTree = std::move(tree_);
    tree_ = std::move(tree);
    geometryChanged();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    geometryChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    if (!tree_ || tree_->triangleCount() == 0) return nullptr;
    const auto& vertices = tree_->mesh().vertices;
    const auto& indices = tree_->indices();
    if (convex_) {
        // Bullet adds its margin outside a hull; shrinking the hull by the
        // margin first keeps the surface where the mesh has it.
        std::vector<Vec3> points;
        points.reserve(indices.size());
        for (int index : indices) points.push_back(vertices[size_t(index)] * scale);
        btConvexHullComputer computer;
        auto hull = std::make_unique<btConvexHullShape>();
        const float margin = hull->getMargin();
        computer.compute(&points.front().x, sizeof(Vec3), int(points.size()), margin, 0.25f);
        for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_->shape(), bullet::toBt(scale));
}

float MeshCollider::innerRadius(Vec3) const { return 0; }

float MeshCollider::volume(Vec3 scale) const {
    if (!tree_ || tree_->triangleCount() == 0) return 0;
    const auto& vertices = tree_->mesh().vertices;
    Vec3 lo(vertices[size_t(tree_->indices()[0])]), hi(lo);
    for (int index : tree_->indices()) {
        lo = glm::min(lo, vertices[size_t(index)]);
        hi = glm::max(hi, vertices[size_t(index)]);
    }
    Vec3 extent = (hi - lo) * scale;
    return extent.x * extent.y * extent.z;
}

} // namespace engine
