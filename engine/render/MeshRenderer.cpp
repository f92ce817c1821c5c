/*
 * Keeps the list of materials and finds the mesh they are drawn on. ownFirst_ tells whether slot 0
 * holds this renderer's own copy: the setters clear it and material() sets it. The mesh comes from
 * the object's MeshFilter, looked up when first needed and then remembered.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialField.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownFirst_ = false;
}

void MeshRenderer::setMaterialFields(const std::vector<MaterialField>& materials) {
    std::vector<std::shared_ptr<Material>> list;
    for (const MaterialField& m : materials) list.push_back(m.material);
    setSharedMaterials(std::move(list));
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    ownFirst_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (!ownFirst_) {
        auto shared = sharedMaterial();
        // setSharedMaterial clears ownFirst_, so the flag is set after it; the other order would
        // make a new copy on every call.
        setSharedMaterial(shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>());
        ownFirst_ = true;
    }
    return materials_.front();
}

const std::shared_ptr<Mesh>& MeshRenderer::drawnMesh() const {
    // The function returns a reference, so the null answer needs an object that outlives the call.
    static const std::shared_ptr<Mesh> none;
    const MeshFilter* filter = filter_.get();
    if (!filter || filter->isDestroying()) {
        filter_ = getComponent<MeshFilter>();
        filter = filter_.get();
    }
    return filter ? filter->sharedMesh() : none;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = drawnMesh();
    if (!mesh) return {transform().position(), Vec3(0)};
    return mesh->bounds().transformed(transform().localToWorldMatrix());
}

} // namespace engine
