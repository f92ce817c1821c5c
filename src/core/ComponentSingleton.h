#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

// What the two component singleton bases share: the registration of the one
// live component of type T, and the fetch that finds or makes it. Fetching
// happens on the main thread only, so there is no lock.
//
// The registration is a weak handle: a destroyed component counts as absent,
// and the next fetch looks it up again.
template <class T> class ComponentSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* registered = instance_.get()) return *registered;
        if (T* found = engine::scene().findObjectOfType<T>()) {
            instance_ = found;
            return *found;
        }
        engine::GameObject* holder = engine::scene().createGameObject(engine::shortTypeName<T>());
        T* created = holder->addComponent<T>(); // registers itself in awake
        instance_ = created;
        created->dontSave_ = true;
        return *created;
    }

    // Objects made by a fetch belong to the run, never to saved scene content.
    bool dontSave() const { return dontSave_; }

protected:
    // A second component of the type removes its whole object, so the first
    // stays the one every fetch returns; only the registered one goes on to
    // its own creation step.
    void awake() final {
        if (instance_) {
            engine::destroy(&gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        singletonAwake();
    }

    // The type's own creation step, run once the component is registered.
    virtual void singletonAwake() {}

    bool isRegisteredInstance() const { return instance_.get() == this; }
    static void clearRegistration() { instance_.reset(); }

private:
    static inline engine::Ref<T> instance_;
    bool dontSave_ = false;
};
