/*
 * Swaps the held mesh for a private copy on first request, and resolves names to primitives before
 * mesh resources.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!ownCopy_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        ownCopy_ = true;
    }
    return mesh_;
}

void MeshFilter::setMeshByName(const std::string& name) {
    std::shared_ptr<Mesh> found = PrimitiveMesh::named(name);
    if (!found) found = Resources::load<Mesh>(name);
    if (!found) Log::warning("MeshFilter: no primitive or mesh resource named \"" + name + "\"");
    // Also runs with null, which drops the old mesh, so the next mesh() call starts an empty one.
    setSharedMesh(std::move(found));
}

} // namespace engine
