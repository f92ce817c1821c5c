#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/coro/CoroutineScheduler.h"

namespace engine {

// The running engine: the scene, the clock, input, tasks and the frame's
// subsystems. One is current at a time; game code reaches it through
// Engine::current() (or the free helpers below).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Scene& scene() { return scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Application& app() { return app_; }
    CoroutineScheduler& coroutines() { return coroutines_; }

    // The subsystem of type T, created on first use (T(Engine&)).
    template <class T> T& subsystem() {
        auto it = subsystemIndex_.find(typeid(T));
        if (it != subsystemIndex_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        addSubsystem(std::move(owned), typeid(T), raw);
        return *raw;
    }
    template <class T> T* findSubsystem() {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One frame whose real length was frameSeconds (input already fed).
    void runFrame(float frameSeconds);
    // Going to the background stops scaled time's consumers; see Subsystem.
    void setInBackground(bool background);

private:
    void addSubsystem(std::unique_ptr<Subsystem> owned, std::type_index type, void* typed);
    // Calls fn on each subsystem once, by order().
    template <class Fn> void eachSubsystem(Fn&& fn);

    Application app_;
    Time time_;
    Input input_;
    CoroutineScheduler coroutines_{time_};
    Scene scene_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_; // by order()
    std::unordered_map<std::type_index, void*> subsystemIndex_;
    double fixedAccumulator_ = 0;
    Engine* previous_ = nullptr;
};

inline Scene& scene() { return Engine::current().scene(); }
inline Time& time() { return Engine::current().time(); }
inline Input& input() { return Engine::current().input(); }
inline Application& app() { return Engine::current().app(); }

// Convenience for game code: the same as scene().destroy(...).
inline void destroy(GameObject* object) { scene().destroy(object); }
inline void destroy(Component* component) { scene().destroy(component); }

} // namespace engine
