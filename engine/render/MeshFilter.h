#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    // The mesh as given, possibly shared with other objects.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownCopy_ = false;
    }
    // This object's own mesh: a copy of the shared one made on first use, so
    // edits do not reach the other objects that share it.
    std::shared_ptr<Mesh> mesh();
    // A primitive name ("sphere", "box"...) or a mesh resource path; an
    // unknown name is logged and leaves no mesh.
    void setMeshByName(const std::string& name);

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownCopy_ = false;
};

} // namespace engine
