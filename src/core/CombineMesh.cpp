#include "core/CombineMesh.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void CombineMesh::onEnable() {
    if (combined_) return; // only the first enabling combines
    combined_ = true;
    auto* ownFilter = getComponent<engine::MeshFilter>();
    auto* ownRenderer = getComponent<engine::MeshRenderer>();
    if (!ownFilter || !ownRenderer) return;

    auto filters = gameObject().getComponentsInChildren<engine::MeshFilter>();
    auto renderers = gameObject().getComponentsInChildren<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<engine::CombineInstance> pieces;
    for (size_t i = 0; i < renderers.size() && i < filters.size(); ++i) {
        // A holder with nothing in it (the group's own, usually) adds no piece.
        if (filters[i]->sharedMesh()) {
            materials.push_back(renderers[i]->sharedMaterial());
            pieces.push_back({filters[i]->sharedMesh(), 0, filters[i]->transform().localToWorldMatrix()});
        }
        filters[i]->gameObject().setActive(false);
    }

    auto merged = std::make_shared<engine::Mesh>();
    merged->combineMeshes(pieces, false);
    ownFilter->setSharedMesh(merged);
    ownRenderer->setSharedMaterials(std::move(materials));
    // The object is one of its own pieces and was hidden with them.
    gameObject().setActive(true);
}
