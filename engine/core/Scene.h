#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeKey.h"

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
    // An object built outside the scene: no find, frame pass, physics world
    // or renderer sees it or its components, and attaching or activating
    // runs no hook, until adopt() takes it in.
    std::unique_ptr<GameObject> createStaged(std::string name);
    // Takes staged objects in, in their order, and then their components,
    // each as if created and attached now (so an active object's awake and
    // onEnable run here; a held-inactive tree wakes on activation).
    void adopt(std::vector<std::unique_ptr<GameObject>> objects);

    // Active objects only. A name with '/' is a path from a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        for (const Match& m : matchesOf<T>().matches)
            if (usable(*m.component, includeInactive)) return static_cast<T*>(m.cast);
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObjectOfType<T>([&out](T* t) { out.push_back(t); }, includeInactive);
        return out;
    }
    // findObjectsOfType without the list: fn(T*) for each. fn must not
    // attach components.
    template <class T, class Fn> void forEachObjectOfType(Fn&& fn, bool includeInactive = false) const {
        for (const Match& m : matchesOf<T>().matches)
            if (usable(*m.component, includeInactive)) fn(static_cast<T*>(m.cast));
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
    // Objects freed in one go from which the allocator returns its free memory.
    static constexpr size_t kObjectsFreedToTrim = 64;
    // Destroyed objects whose memory is freed per flush: a level's hundreds
    // go over a few frames after they left the scene.
    static constexpr size_t kObjectsFreedPerFlush = 24;
    friend class GameObject;
    friend class Component;

    void enlist(Component& component); // in the component list and the passes it takes part in
    void onAttached(Component& component);
    void wake(Component& component); // awake and onEnable, if its object is active
    void setLive(Component& component, bool live);
    void ensureAwake(Component& component);
    void ensureStarted(Component& component);
    bool runnable(const Component& component) const;
    // Inline: the renderer asks it of every mesh renderer every frame.
    static bool usable(const Component& c, bool includeInactive) {
        if (c.isDestroying() || c.gameObject().isDestroying()) return false;
        return includeInactive || (c.enabled_ && c.gameObject().activeInHierarchy());
    }
    void markDestroying(GameObject& object);
    void destroyNow(GameObject& object);
    void retireComponent(Component& component);
    void freeReleased(size_t most);

    // A component of a type asked for, cast to that type.
    struct Match {
        Component* component;
        void* cast;
    };
    // The components that are a T, in attach order. The renderer and the UI
    // ask for a few types every frame, so each type asked for keeps its
    // list: an attached component joins the lists it belongs to, a freed
    // one leaves them.
    struct TypeMatches {
        void* (*cast)(Component*); // the component as a T, or null
        std::vector<Match> matches;
    };
    template <class T> const TypeMatches& matchesOf() const {
        auto [it, fresh] = byType_.try_emplace(typeKey<T>());
        TypeMatches& type = it->second;
        if (fresh) {
            type.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            for (Component* c : components_)
                if (void* t = type.cast(c)) type.matches.push_back({c, t});
        }
        return type;
    }

    // Puts a component just enlisted in the lists of the types it is. A
    // cast depends on the component's type alone, so each type's places
    // are cast once (and again after a new type is asked for): a level or
    // a panel brings hundreds of components of a few dozen types.
    void joinTypeLists(Component& component);
    struct ListPlace {
        TypeMatches* type;
        std::ptrdiff_t offset; // of the component as that type
    };

    // The components one frame pass visits, in attach order: those whose
    // hook for it is not the empty default, and those not yet started (a
    // pass starts what it reaches). Started ones that leave the hook empty
    // are dropped after the pass that started them.
    struct Pass {
        Component::FrameHooks hook;
        std::vector<Component*> visited;
    };
    // Which of the pass's components still take part in it.
    static bool takesPart(const Pass& pass, const Component& component);
    void prune(Pass& pass);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // in attach order
    Pass fixedUpdates_{Component::kFixedUpdate, {}};
    Pass updates_{Component::kUpdate, {}};
    Pass lateUpdates_{Component::kLateUpdate, {}};
    bool startedSincePrune_ = false;
    mutable std::unordered_map<const void*, TypeMatches> byType_; // by typeKey
    std::unordered_map<std::type_index, std::vector<ListPlace>> listPlaces_; // by component type
    size_t typesPlaced_ = 0; // the types asked for when listPlaces_ was made

    // Gone from the scene (no find, pass or handle reaches them), to be freed.
    std::vector<std::unique_ptr<GameObject>> released_;
    size_t freedSinceTrim_ = 0;

    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    bool compactComponents_ = false;
    bool compactObjects_ = false;
};

} // namespace engine
