#include "engine/core/Scene.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() { clear(); }

GameObject* Scene::createGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().setParent(parent, false);
    return go;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& go : objects_)
            if (!go->isDestroying() && go->name() == nameOrPath && go->activeInHierarchy()) return go.get();
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& go : objects_) {
        if (go->isDestroying() || go->transform().parent() || go->name() != first) continue;
        if (Transform* t = go->transform().find(rest); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& go : objects_)
        if (!go->isDestroying() && go->tag() == tag && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (!go->isDestroying() && go->tag() == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (!go->transform().parent() && !go->isDestroying()) out.push_back(go.get());
    return out;
}

void Scene::onAttached(Component& c) {
    components_.push_back(&c);
    for (Pass* pass : {&fixedUpdates_, &updates_, &lateUpdates_})
        if (takesPart(*pass, c)) pass->visited.push_back(&c);
    for (auto& [key, type] : byType_)
        if (void* t = type.cast(&c)) type.matches.push_back({&c, t});
    if (!c.gameObject().activeInHierarchy()) return; // awake waits for activation
    ensureAwake(c);
    if (c.enabled_ && !c.isDestroying() && c.gameObject().activeInHierarchy()) setLive(c, true);
}

void Scene::ensureAwake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.awake();
}

void Scene::setLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    if (live) {
        c.onEnable();
    } else {
        c.onDisable();
        // Deactivation stops the object's tasks, as disabling alone does not.
        if (!c.gameObject().activeInHierarchy() || c.isDestroying()) Engine::current().coroutines().stopAll(c);
    }
}

bool Scene::runnable(const Component& c) const { return c.live_ && !c.isDestroying(); }

void Scene::ensureStarted(Component& c) {
    if (c.started_) return;
    c.started_ = true;
    startedSincePrune_ = true;
    c.start();
}

bool Scene::takesPart(const Pass& pass, const Component& c) {
    // The late pass starts nothing.
    return (c.frameHooks_ & pass.hook) || (!c.started_ && pass.hook != Component::kLateUpdate);
}

void Scene::prune(Pass& pass) {
    std::erase_if(pass.visited, [&pass](const Component* c) { return !takesPart(pass, *c); });
}

// Components attached during a pass wait for the next one; the lists only
// grow at their end until the frame's destructions are flushed.
void Scene::runFixedUpdate() {
    const size_t count = fixedUpdates_.visited.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *fixedUpdates_.visited[i];
        if (!runnable(c)) continue;
        ensureStarted(c);
        if (runnable(c)) c.fixedUpdate();
    }
}

void Scene::runUpdate() {
    const size_t count = updates_.visited.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *updates_.visited[i];
        if (!runnable(c)) continue;
        ensureStarted(c);
        if (runnable(c)) c.update();
    }
    // What this frame started (here or in its fixed steps) leaves the
    // lists of the hooks it leaves empty.
    if (startedSincePrune_) {
        prune(fixedUpdates_);
        prune(updates_);
        startedSincePrune_ = false;
    }
}

void Scene::runLateUpdate() {
    const size_t count = lateUpdates_.visited.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *lateUpdates_.visited[i];
        if (runnable(c) && c.started_) c.lateUpdate();
    }
}

void Scene::broadcastApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (runnable(*components_[i])) components_[i]->onApplicationPause(paused);
}

void Scene::markDestroying(GameObject& object) {
    object.destroying_ = true;
    for (auto& c : object.components_) c->destroying_ = true;
    for (Transform* child : object.transform().children()) markDestroying(child->gameObject());
}

void Scene::destroy(GameObject* object) {
    if (!object || object->isDestroying()) return;
    markDestroying(*object);
    pendingObjects_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->isDestroying()) return;
    component->destroying_ = true;
    pendingComponents_.push_back(component);
}

void Scene::retireComponent(Component& c) {
    if (c.retired_) return;
    c.retired_ = true;
    setLive(c, false);
    Engine::current().coroutines().stopAll(c);
    if (c.awoken_) c.onDestroy();
    compactComponents_ = true;
}

void Scene::destroyNow(GameObject& object) {
    // Children first, so a parent's onDestroy still sees nothing half-gone above it.
    auto children = object.transform().children();
    for (Transform* child : children) destroyNow(child->gameObject());
    for (size_t i = 0; i < object.components_.size(); ++i) retireComponent(*object.components_[i]);
    object.transform().setParent(nullptr, false);
    object.gone_ = true;
    compactObjects_ = true;
}

void Scene::flushDestroyed() {
    size_t freedObjects = 0;
    // onDestroy hooks may destroy more; keep going until nothing is pending.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        std::vector<Component*> freedComponents;
        for (Component* c : components) {
            if (c->gameObject().isDestroying()) continue; // goes with its object
            retireComponent(*c);
            freedComponents.push_back(c);
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (GameObject* go : objects) destroyNow(*go);

        // Take the dead out of the iteration lists before freeing memory.
        if (compactComponents_) {
            std::erase_if(components_, [](Component* c) { return c->retired_; });
            for (Pass* pass : {&fixedUpdates_, &updates_, &lateUpdates_})
                std::erase_if(pass->visited, [](const Component* c) { return c->retired_; });
            for (auto& [key, type] : byType_)
                std::erase_if(type.matches, [](const Match& m) { return m.component->retired_; });
            compactComponents_ = false;
        }
        for (Component* c : freedComponents) c->gameObject().removeComponent(*c);
        if (compactObjects_) {
            freedObjects += std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->gone_; });
            compactObjects_ = false;
        }
    }
    // A level or a game root went (with the content only it held): hand the
    // allocator's free pages back, or the memory stays taken by the process
    // at the high-water mark of the largest level played. About half a
    // millisecond, once per such frame; a coin or an effect going does not
    // come near the mark.
#ifdef __GLIBC__
    if (freedObjects >= kObjectsFreedToTrim) malloc_trim(0);
#endif
}

void Scene::clear() {
    for (auto& go : objects_)
        if (!go->transform().parent()) destroy(go.get());
    flushDestroyed();
}

} // namespace engine
