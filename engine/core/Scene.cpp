#include "engine/core/Scene.h"
#include "engine/core/WorkerPool.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() { clear(); }

GameObject* Scene::createGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) go->transform().setParent(parent, false);
    return go;
}

std::unique_ptr<GameObject> Scene::createStaged(std::string name) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    go->staged_ = true;
    return go;
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    const size_t first = objects_.size();
    for (auto& go : objects) {
        go->staged_ = false;
        objects_.push_back(std::move(go));
    }
    for (size_t i = first; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        go.typeMatches_.clear();
        for (size_t k = 0; k < go.components_.size(); ++k) {
            Component& c = *go.components_[k];
            enlist(c);
            joinTypeLists(c);
            wake(c);
        }
    }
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

void Scene::enlist(Component& c) {
    components_.push_back(&c);
    for (Pass* pass : {&fixedUpdates_, &updates_, &lateUpdates_})
        if (takesPart(*pass, c)) pass->visited.push_back(&c);
}

void Scene::onAttached(Component& c) {
    enlist(c);
    joinTypeLists(c);
    wake(c);
}

void Scene::joinTypeLists(Component& c) {
    if (byType_.size() != typesPlaced_) { // a hook asked for a new type
        listPlaces_.clear();
        typesPlaced_ = byType_.size();
    }
    auto [places, fresh] = listPlaces_.try_emplace(std::type_index(typeid(c)));
    if (fresh)
        for (auto& [key, type] : byType_)
            if (void* t = type.cast(&c))
                places->second.push_back({&type, static_cast<char*>(t) - reinterpret_cast<char*>(&c)});
    for (const ListPlace& place : places->second)
        place.type->matches.push_back({&c, reinterpret_cast<char*>(&c) + place.offset});
}

void Scene::wake(Component& c) {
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
    freeReleased(kObjectsFreedPerFlush); // of earlier frames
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
            // Out of the scene now, and every handle to them or their
            // components reads null from here on, as if they were freed;
            // the memory itself goes a few objects per frame (freeReleased).
            auto first = std::find_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& go) { return go->gone_; });
            size_t kept = static_cast<size_t>(first - objects_.begin());
            for (auto it = first; it != objects_.end(); ++it) {
                auto& go = *it;
                if (!go->gone_) {
                    objects_[kept++] = std::move(go);
                    continue;
                }
                *go->life_ = nullptr;
                for (auto& c : go->components_) *c->life_ = nullptr;
                released_.push_back(std::move(go));
            }
            objects_.resize(kept);
            compactObjects_ = false;
        }
    }
}

void Scene::freeReleased(size_t most) {
    const size_t count = std::min(most, released_.size());
    if (count == 0) return;
    released_.erase(released_.begin(), released_.begin() + static_cast<std::ptrdiff_t>(count));
    freedSinceTrim_ += count;
    // A level or a game root went (with the content only it held): hand the
    // allocator's free pages back, or the memory stays taken by the process
    // at the high-water mark of the largest level played. That walks every
    // arena, about a millisecond, so a worker does it, once the last of them
    // is freed; a coin or an effect going does not come near the mark.
    if (!released_.empty()) return;
#ifdef __GLIBC__
    if (freedSinceTrim_ >= kObjectsFreedToTrim) WorkerPool::background().submit([] { malloc_trim(0); });
#endif
    freedSinceTrim_ = 0;
}

void Scene::clear() {
    for (auto& go : objects_)
        if (!go->transform().parent()) destroy(go.get());
    flushDestroyed();
    freeReleased(released_.size());
}

} // namespace engine
