/*
 * Collects the meshes and textures that a tree of objects would draw, without keeping them alive.
 * addDrawnBy walks the tree and passes what it finds to the add overloads, which end in addOnce.
 */
#include "engine/render/UploadList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace engine {
namespace {

// Compares owners, not pointers, which needs no lock() and still works for entries that have
// expired. A null item is ignored, so callers need not check.
template <class T> void addOnce(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item) {
    if (!item) return;
    const bool listed = std::any_of(list.begin(), list.end(), [&item](const std::weak_ptr<T>& w) {
        return !w.owner_before(item) && !item.owner_before(w);
    });
    if (!listed) list.push_back(item);
}

} // namespace

void UploadList::add(const std::shared_ptr<Mesh>& mesh) { addOnce(meshes_, mesh); }

void UploadList::add(const std::shared_ptr<Texture>& texture) { addOnce(textures_, texture); }

void UploadList::add(const Material& material) {
    add(material.mainTexture);
    for (const auto& [property, texture] : material.textures()) add(texture);
}

void UploadList::addDrawnBy(const GameObject& root) {
    root.forEachComponent<MeshRenderer>([this, &root](MeshRenderer* r) {
        if (!r->enabled()) return;
        // Looked up inside the renderer's visit, so a mesh without an enabled renderer is not
        // listed.
        if (const MeshFilter* filter = root.getComponent<MeshFilter>()) add(filter->sharedMesh());
        for (const auto& material : r->sharedMaterials())
            if (material) add(*material);
    });
    root.forEachComponent<ParticleEmitter>([this](ParticleEmitter* e) {
        if (e->enabled() && e->material) add(*e->material);
    });
    root.forEachComponent<Image>([this](Image* image) {
        if (image->enabled() && image->hasSprite()) add(image->sprite()->texture);
    });
    root.forEachComponent<RawImage>([this](RawImage* image) {
        if (image->enabled()) add(image->texture());
    });
    // The active flag is tested on children only, which lets an inactive root through; an inactive
    // child cuts off its whole subtree.
    for (const Transform* child : root.transform().children())
        if (child->gameObject().activeSelf()) addDrawnBy(child->gameObject());
}

} // namespace engine
