#include "engine/assets/Instantiate.h"

#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Built {
    const TemplateObject* body;
    GameObject* object;
    GameObject* scopeRoot; // the instance of the template file the body comes from
};

// Creates the objects of a subtree, depth first; no components yet.
GameObject* buildObjects(Scene& scene, const TemplateObject& node, Transform* parent, GameObject* scopeRoot,
                         std::vector<Built>& out) {
    GameObject* go = scene.createGameObject(node.name, parent);
    go->setTag(node.tag);
    go->setLayer(node.layer);
    Transform& t = go->transform();
    t.setLocalPosition(node.position);
    t.setLocalRotation(node.rotation);
    t.setLocalScale(node.scale);
    if (parent) go->setActive(node.active);
    // A piece starts its own scope: its references are relative to its root.
    if (node.piece || !scopeRoot) scopeRoot = go;
    const TemplateObject& body = node.body();
    out.push_back({&body, go, scopeRoot});
    for (const TemplateObject& child : body.children) buildObjects(scene, child, &t, scopeRoot, out);
    return go;
}

GameObject* build(const Template& source, Transform* parent, bool keepWorld, const Vec3* position,
                  const Quat* rotation) {
    Scene& scene = Engine::current().scene();
    std::vector<Built> built;
    GameObject* root = buildObjects(scene, source.root(), nullptr, nullptr, built);
    root->setName(source.name() + "(Clone)");
    // Held inactive while it is assembled, so no awake sees half an instance.
    root->setActive(false);
    root->transform().setParent(parent, keepWorld);
    if (position) root->transform().setPositionAndRotation(*position, *rotation);

    struct Made {
        void* object;
        const TemplateComponent* spec;
        InstanceScope scope;
    };
    std::vector<Made> made;
    for (const Built& b : built) {
        for (const TemplateComponent& spec : b.body->components) {
            auto [component, object] = spec.type->make();
            Component* attached = b.object->attach(std::move(component));
            if (!spec.enabled) attached->setEnabled(false);
            made.push_back({object, &spec, InstanceScope{b.scopeRoot}});
        }
    }
    // Fields after every component exists, so references to components of
    // other objects in the instance resolve.
    for (const Made& m : made)
        for (const FieldAssignment& assign : m.spec->fields) assign(m.object, m.scope);
    root->setActive(source.root().active);
    return root;
}

} // namespace

GameObject* instantiate(const std::shared_ptr<const Template>& source, Transform* parent, bool keepWorld) {
    return source ? build(*source, parent, keepWorld, nullptr, nullptr) : nullptr;
}

GameObject* instantiate(const std::shared_ptr<const Template>& source, Vec3 position, Quat rotation,
                        Transform* parent) {
    return source ? build(*source, parent, false, &position, &rotation) : nullptr;
}

} // namespace engine
