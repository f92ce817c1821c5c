#pragma once

#include <future>
#include <memory>
#include <vector>

#include "engine/physics/CollisionMesh.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

// The triangles of a CollisionMesh sorted into Bullet's bounding-volume
// tree, with the edges between neighbouring triangles marked, so that a
// ball rolling over them is not bumped by their ends. Building one is the
// dearest part of loading a level, so it is built once per mesh, shared by
// every collider of that mesh (as a resource: Resources::load<CollisionTree>
// of a mesh path), and built on a worker thread (WorkerPool::background):
// shape() waits for it.
// Triangles whose indices fall outside the vertex list are left out.
class CollisionTree {
public:
    explicit CollisionTree(std::shared_ptr<const CollisionMesh> mesh);
    CollisionTree(const CollisionTree&) = delete;
    CollisionTree& operator=(const CollisionTree&) = delete;

    const CollisionMesh& mesh() const { return *mesh_; }
    // Three vertex indices per kept triangle.
    const std::vector<int>& indices() const { return *indices_; }
    std::size_t triangleCount() const { return indices_->size() / 3; }
    // The unscaled tree; null when no triangle was kept. Waits for the build.
    btBvhTriangleMeshShape* shape() const;

private:
    struct Built;
    std::shared_ptr<const CollisionMesh> mesh_;
    std::shared_ptr<const std::vector<int>> indices_;
    std::shared_future<std::shared_ptr<Built>> built_;
};

} // namespace engine
