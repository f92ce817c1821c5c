#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Task;

// A behaviour attached to a scene object. The scene calls the hooks:
// awake inside the attach call (or on first activation of an inactive
// object), onEnable/onDisable as the component becomes live or not, start
// before its first update, then update/lateUpdate per frame and fixedUpdate
// per physics step; onDestroy once, at the end of the frame of destruction.
class Component : public Object {
public:
    // The per-frame hooks, as bits.
    enum FrameHooks : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryFrameHook = 7 };
    // The frame hooks a T overrides: a hook T does not declare anywhere
    // below Component is its empty default. A hook that cannot be told
    // from here (declared non-public, or overloaded) counts as overridden.
    template <class T> static constexpr std::uint8_t frameHooksOf();

    // Makes a T that the frame passes skip for the hooks it leaves empty
    // (a component made otherwise is visited by every pass).
    template <class T, class... Args> static std::unique_ptr<T> create(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*component).frameHooks_ = frameHooksOf<T>();
        return component;
    }

    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Runs the task at once until its first wait; it is resumed by the
    // engine and stops when this component is destroyed or its object is
    // deactivated.
    void startCoroutine(Task task);
    void stopAllCoroutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Going to the background (true) and coming back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // onEnable has run and onDisable has not
    bool started_ = false;
    bool retired_ = false; // onDestroy has run
    std::uint8_t frameHooks_ = kEveryFrameHook; // the passes that must call it
};

template <class T> constexpr std::uint8_t Component::frameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), Hook>; }) hooks |= kFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Hook>; }) hooks |= kUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), Hook>; }) hooks |= kLateUpdate;
    return hooks;
}

} // namespace engine
