#include "engine/assets/Instantiate.h"

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

struct Built {
    const TemplateObject* body;
    GameObject* object;
    GameObject* scopeRoot; // the instance of the template file the body comes from
};

// The object's own values from its template node.
void setUp(GameObject& go, const TemplateObject& node, bool hasParent) {
    go.setTag(node.tag);
    go.setLayer(node.layer);
    Transform& t = go.transform();
    t.setLocalPosition(node.position);
    t.setLocalRotation(node.rotation);
    t.setLocalScale(node.scale);
    if (hasParent) go.setActive(node.active);
}

// A piece starts its own scope: its references are relative to its root.
GameObject* scopeOf(const TemplateObject& node, GameObject* object, GameObject* enclosing) {
    return node.piece || !enclosing ? object : enclosing;
}

struct MadeComponent {
    Component* attached;
    void* fields; // the object its fields go to
};

// Makes and attaches one component.
MadeComponent makeComponent(GameObject& object, const TemplateComponent& spec) {
    auto [component, fields] = spec.type->make();
    Component* attached = object.attach(std::move(component));
    if (!spec.enabled) attached->setEnabled(false);
    return {attached, fields};
}

// Creates the objects of a subtree, depth first; no components yet.
GameObject* buildObjects(Scene& scene, const TemplateObject& node, Transform* parent, GameObject* scopeRoot,
                         std::vector<Built>& out) {
    GameObject* go = scene.createGameObject(node.name, parent);
    setUp(*go, node, parent != nullptr);
    scopeRoot = scopeOf(node, go, scopeRoot);
    const TemplateObject& body = node.body();
    out.push_back({&body, go, scopeRoot});
    for (const TemplateObject& child : body.children) buildObjects(scene, child, &go->transform(), scopeRoot, out);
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
    for (const Built& b : built)
        for (const TemplateComponent& spec : b.body->components)
            made.push_back({makeComponent(*b.object, spec).fields, &spec, InstanceScope{b.scopeRoot}});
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

PreparedInstance::PreparedInstance(std::shared_ptr<const Template> source) : source_(std::move(source)) {
    if (source_) toBuild_.push_back({&source_->root(), nullptr, nullptr});
}

PreparedInstance::~PreparedInstance() {
    // Children before their parents.
    while (!objects_.empty()) objects_.pop_back();
}

bool PreparedInstance::built() const {
    return toBuild_.empty() && nextNode_ == nodes_.size() && nextFields_ == made_.size();
}

bool PreparedInstance::build(std::size_t budget) {
    if (taken_) return true;
    Scene& scene = Engine::current().scene();
    std::size_t spent = 0;
    while (spent < budget) {
        if (!toBuild_.empty()) { // the objects, depth first as buildObjects makes them
            const Pending next = toBuild_.back();
            toBuild_.pop_back();
            objects_.push_back(scene.createStaged(next.node->name));
            GameObject& go = *objects_.back();
            if (next.parent) go.transform().setParent(next.parent, false);
            setUp(go, *next.node, next.parent != nullptr);
            if (!next.parent) {
                go.setName(source_->name() + "(Clone)");
                go.setActive(false);
            }
            const TemplateObject& body = next.node->body();
            GameObject* scopeRoot = scopeOf(*next.node, &go, next.scopeRoot);
            nodes_.push_back({&body, &go, scopeRoot});
            for (auto child = body.children.rbegin(); child != body.children.rend(); ++child)
                toBuild_.push_back({&*child, &go.transform(), scopeRoot});
            ++spent;
        } else if (nextNode_ < nodes_.size()) { // then every component
            const Node& node = nodes_[nextNode_];
            if (nextComponent_ < node.body->components.size()) {
                const TemplateComponent& spec = node.body->components[nextComponent_++];
                const MadeComponent made = makeComponent(*node.object, spec);
                made_.push_back({made.fields, &spec, InstanceScope{node.scopeRoot}});
                if (auto* collider = dynamic_cast<Collider*>(made.attached)) colliders_.push_back(collider);
                ++spent;
            } else {
                ++nextNode_;
                nextComponent_ = 0;
            }
        } else if (nextFields_ < made_.size()) { // then the fields
            const Made& m = made_[nextFields_++];
            for (const FieldAssignment& assign : m.spec->fields) assign(m.object, m.scope);
            ++spent;
        } else {
            return true;
        }
    }
    return built();
}

GameObject* PreparedInstance::instantiate(Transform* parent, bool keepWorld) {
    if (taken_ || !source_) return nullptr;
    build(std::numeric_limits<std::size_t>::max());
    taken_ = true;
    GameObject* root = objects_.front().get();
    Engine::current().scene().adopt(std::move(objects_));
    objects_.clear();
    root->transform().setParent(parent, keepWorld);
    // Touching pairs are ordered by the colliders' creation; these were made
    // ahead, so they take the places a copy made now would have.
    for (Collider* collider : colliders_) collider->takeNextSequence();
    root->setActive(source_->root().active);
    return root;
}

} // namespace engine
