#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class MeshFilter;
struct MaterialField;

// Draws the mesh of the MeshFilter on its object: sub-mesh i with material
// i. Sub-meshes without a material are not drawn; extra materials are
// ignored. Disabled, or on an inactive object, it draws nothing.
class MeshRenderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The same, from a template's "materials" (paths or inline materials).
    void setMaterialFields(const std::vector<MaterialField>& materials);
    // The first material; setting it replaces only the first slot.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // The first material as this renderer's own: on first use a copy of the
    // shared one, so property changes affect only this object.
    std::shared_ptr<Material> material();

    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh drawn (from the MeshFilter), or null.
    const std::shared_ptr<Mesh>& drawnMesh() const;
    // The world-space box around the drawn mesh.
    Bounds bounds() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownFirst_ = false;
    // The filter drawnMesh found: the answer while it lives and is not being
    // destroyed, since a filter attached later comes after it.
    mutable Ref<MeshFilter> filter_;
};

} // namespace engine
