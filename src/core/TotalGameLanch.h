#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

// The start-up component of the first scene: brings up the loading panel and
// the audio manager.
class TotalGameLanch : public engine::Component {
public:
    void awake() override;

    // A new child object named after T, keeping its world placement, with a T
    // attached (its creation step runs inside this call).
    template <class T> T* AddManager() {
        engine::GameObject* holder = engine::scene().createGameObject(engine::shortTypeName<T>());
        holder->transform().setParent(&transform(), true);
        return holder->addComponent<T>();
    }
};
