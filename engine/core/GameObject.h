#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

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
    // Worked out again only after some object's activeSelf or parent changed.
    bool activeInHierarchy() const {
        return activeKnownAt_ == hierarchyVersion_ ? activeInHierarchy_ : workOutActiveInHierarchy();
    }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Attaches a new component; its awake (and onEnable) run inside this call
    // when the object is active.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto component = Component::create<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);

    // Components being destroyed are left out. The components of each type
    // asked for are remembered until a component is attached or taken out,
    // so that a look-up repeated every frame casts nothing.
    template <class T> T* getComponent() const {
        for (std::size_t i = firstMatch<T>(); i < typeMatches_.size() && typeMatches_[i].type == typeKey<T>(); ++i)
            if (const TypeMatch& m = typeMatches_[i]; m.component && !m.component->isDestroying())
                return static_cast<T*>(m.cast);
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        forEachComponent<T>([&out](T* t) { out.push_back(t); });
        return out;
    }
    // getComponents without the list: fn(T*) for each, in attach order.
    // Attaching a component inside fn may end the visit early.
    template <class T, class Fn> void forEachComponent(Fn&& fn) const {
        for (std::size_t i = firstMatch<T>(); i < typeMatches_.size() && typeMatches_[i].type == typeKey<T>(); ++i)
            if (const TypeMatch m = typeMatches_[i]; m.component && !m.component->isDestroying())
                fn(static_cast<T*>(m.cast));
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
    friend class Transform;
    bool workOutActiveInHierarchy() const;
    // Some object's activeSelf or parent changed.
    static void hierarchyChanged() { ++hierarchyVersion_; }
    void propagateActivation(bool becameActive);
    // Frees a component already out of the scene's lists.
    void removeComponent(const Component& component);

    // One component of a type asked for, the component cast to that type;
    // a type with no component on the object has one entry with none.
    struct TypeMatch {
        const void* type;
        Component* component;
        void* cast;
    };
    // Where the type's entries start in typeMatches_; made on first use.
    template <class T> std::size_t firstMatch() const {
        const void* type = typeKey<T>();
        for (std::size_t i = 0; i < typeMatches_.size(); ++i)
            if (typeMatches_[i].type == type) return i;
        const std::size_t first = typeMatches_.size();
        for (auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) typeMatches_.push_back({type, c.get(), t});
        if (typeMatches_.size() == first) typeMatches_.push_back({type, nullptr, nullptr});
        return first;
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool gone_ = false;   // destroyed, waiting to be freed
    bool staged_ = false; // built outside the scene, not yet taken in (Scene::createStaged)
    mutable bool activeInHierarchy_ = false;
    mutable std::uint64_t activeKnownAt_ = 0; // the hierarchyVersion_ it was worked out at
    static inline std::uint64_t hierarchyVersion_ = 1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeMatch> typeMatches_; // grouped by type
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

} // namespace engine
