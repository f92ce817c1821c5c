#pragma once

#include <string>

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
};

} // namespace engine
