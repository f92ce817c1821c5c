#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

class Mesh;

// Triangles from a CollisionMesh. As a static or kinematic collider the
// triangles are used as they are; a dynamic body needs convex set, which
// collides with the convex hull of the vertices instead. Triangles whose
// indices fall outside the vertex list are left out.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    // The triangles of every sub-mesh of a render mesh (null clears).
    void setSharedMesh(const std::shared_ptr<Mesh>& mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Triangles kept from the mesh.
    std::size_t triangleCount() const { return indices_.size() / 3; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float innerRadius(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_; // unscaled; shared by the scaled shapes
    // Which triangle edges are inside the surface, so a ball rolling over
    // them is not bumped by their ends.
    std::unique_ptr<btTriangleInfoMap> edges_;
};

} // namespace engine
