/*
 * Answers a component's questions through its owner object and hands its coroutines to the current
 * engine; the owner look-ups need GameObject::attach to have set owner_ first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; propagateActivation reads it when the object
    // becomes active.
    if (isDestroying() || !owner_->activeInHierarchy()) return;
    owner_->scene().setLive(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !isDestroying() && owner_->activeInHierarchy(); }

void Component::startCoroutine(Task task) { Engine::current().coroutines().start(*this, std::move(task)); }

void Component::stopAllCoroutines() { Engine::current().coroutines().stopAll(*this); }

} // namespace engine
