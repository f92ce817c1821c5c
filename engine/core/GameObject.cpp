/*
 * Keeps an object's components and tells the scene when a change of activity or a new component
 * calls for hooks. setActive stores the object's own flag, then propagateActivation walks the
 * components and children; on a staged object the scene is not told.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::workOutActiveInHierarchy() const {
    activeInHierarchy_ = true;
    for (const Transform* t = &transform_; t && activeInHierarchy_; t = t->parent())
        activeInHierarchy_ = t->gameObject().activeSelf_;
    activeKnownAt_ = hierarchyVersion_;
    return activeInHierarchy_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    activeSelf_ = active;
    hierarchyChanged();
    // Under an inactive parent the effective state stays false, so no hook is due.
    if (parentActive && !staged_) propagateActivation(active);
}

void GameObject::propagateActivation(bool becameActive) {
    // Indexed, with the size read each turn, because a hook may attach components and move the
    // vector's storage.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isDestroying()) continue;
        if (becameActive) {
            scene_->ensureAwake(c);
            // awake may have disabled the component or deactivated the object, so both are checked
            // after it.
            if (c.enabled_ && activeInHierarchy()) scene_->setLive(c, true);
        } else {
            scene_->setLive(c, false);
        }
    }
    auto children = transform_.children(); // hooks may re-parent
    // A child that is inactive by itself did not change state.
    for (Transform* child : children)
        if (child->gameObject().activeSelf_) child->gameObject().propagateActivation(becameActive);
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // A remembered miss for this type would otherwise hide the new component, even from its own
    // awake.
    typeMatches_.clear();
    if (!staged_) scene_->onAttached(*raw);
    return raw;
}

void GameObject::removeComponent(const Component& component) {
    typeMatches_.clear();
    std::erase_if(components_, [&component](const std::unique_ptr<Component>& p) { return p.get() == &component; });
}

} // namespace engine
