#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Owns every scene object and runs the components' hooks. Objects and
// components destroyed during a frame stay usable until flushDestroyed()
// at the end of it.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    GameObject* createGameObject(std::string name, Transform* parent = nullptr);

    // Active objects only. A name with '/' is a path from a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        for (Component* c : componentsOfType<T>())
            if (usable(*c, includeInactive)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : componentsOfType<T>())
            if (usable(*c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
        return out;
    }

    // Deferred to the end of the frame; children go first.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Runs the deferred destructions (end of frame).
    void flushDestroyed();
    // Destroys everything now (used when a run ends).
    void clear();

    // The frame's hook phases.
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void broadcastApplicationPause(bool paused);

    std::size_t componentCount() const { return components_.size(); }

private:
    // Objects freed in one flush from which the allocator returns its free memory.
    static constexpr size_t kObjectsFreedToTrim = 64;
    friend class GameObject;
    friend class Component;

    void onAttached(Component& component);
    void setLive(Component& component, bool live);
    void ensureAwake(Component& component);
    void ensureStarted(Component& component);
    bool runnable(const Component& component) const;
    static bool usable(const Component& component, bool includeInactive);
    void markDestroying(GameObject& object);
    void destroyNow(GameObject& object);
    void retireComponent(Component& component);

    // The components that are a T, in attach order. The renderer and the UI
    // ask for a few types every frame, so the answer is kept until a
    // component is attached or taken out of the scene.
    template <class T> const std::vector<Component*>& componentsOfType() const {
        TypeMatches& matches = byType_[std::type_index(typeid(T))];
        if (matches.version != componentsVersion_) {
            matches.components.clear();
            for (Component* c : components_)
                if (dynamic_cast<T*>(c)) matches.components.push_back(c);
            matches.version = componentsVersion_;
        }
        return matches.components;
    }

    struct TypeMatches {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<Component*> components;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // in attach order
    std::uint64_t componentsVersion_ = 0; // moves whenever components_ changes
    mutable std::unordered_map<std::type_index, TypeMatches> byType_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    bool compactComponents_ = false;
    bool compactObjects_ = false;
};

} // namespace engine
