#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/CollisionTree.h"

namespace engine {

class Mesh;

// Triangles from a CollisionMesh, sorted into a CollisionTree that colliders
// of the same mesh share. As a static or kinematic collider the
// triangles are used as they are; a dynamic body needs convex set, which
// collides with the convex hull of the vertices instead. Triangles whose
// indices fall outside the vertex list are left out.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    // The triangles of every sub-mesh of a render mesh (null clears).
    void setSharedMesh(const std::shared_ptr<Mesh>& mesh);
    // A tree already built, as a template's "mesh" field loads it (null clears).
    void setTree(std::shared_ptr<const CollisionTree> tree);
    const std::shared_ptr<const CollisionTree>& tree() const { return tree_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Triangles kept from the mesh.
    std::size_t triangleCount() const { return tree_ ? tree_->triangleCount() : 0; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float innerRadius(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    bool convex_ = false;
    std::shared_ptr<const CollisionTree> tree_; // unscaled; shared by the scaled shapes
};

} // namespace engine
