#pragma once

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Material;
class Mesh;
class Texture;

// Meshes and pictures that a frame is going to draw soon, for the device to
// copy onto the GPU ahead of it (Renderer::uploadAhead). Held weakly: one
// that is gone by the time its turn comes is skipped. Each is listed once.
class UploadList {
public:
    void add(const std::shared_ptr<Mesh>& mesh);
    void add(const std::shared_ptr<Texture>& texture);
    // Its main picture and its others (a six-sided sky's faces).
    void add(const Material& material);
    // What the objects from root down draw as they are now: the meshes of
    // their mesh renderers and the pictures of those renderers' materials, of
    // their particle emitters and of their UI images. Inactive objects under
    // root and disabled components are left out; root counts as active, so
    // that a copy prepared ahead (held inactive, outside the scene) can be
    // listed.
    void addDrawnBy(const GameObject& root);

    const std::vector<std::weak_ptr<Mesh>>& meshes() const { return meshes_; }
    const std::vector<std::weak_ptr<Texture>>& textures() const { return textures_; }
    bool empty() const { return meshes_.empty() && textures_.empty(); }

private:
    std::vector<std::weak_ptr<Mesh>> meshes_;
    std::vector<std::weak_ptr<Texture>> textures_;
};

} // namespace engine
