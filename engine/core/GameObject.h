#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Attaches a new component; its awake (and onEnable) run inside this call
    // when the object is active.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
        return out;
    }
    // Depth first in hierarchy order, this object first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        visit(includeInactive, [&](GameObject& go) {
            if (!found) found = go.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        visit(includeInactive, [&](GameObject& go) {
            for (T* t : go.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls fn on this object and its descendants in hierarchy order while
    // fn returns true; inactive subtrees are skipped unless asked for.
    template <class Fn> bool visit(bool includeInactive, Fn&& fn) {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(*this)) return false;
        for (Transform* c : transform_.children())
            if (!c->gameObject().visit(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Scene;
    void propagateActivation(bool becameActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool gone_ = false; // destroyed, waiting to be freed
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

} // namespace engine
