#pragma once

#include "core/ComponentSingleton.h"

// A component singleton that gives up its registration when destroyed.
template <class T> class SingletonComponent : public ComponentSingleton<T> {
protected:
    void onDestroy() override {
        // Only the registered one: a duplicate removing itself must not
        // unregister the instance that stays.
        if (this->isRegisteredInstance()) ComponentSingleton<T>::clearRegistration();
    }
};
