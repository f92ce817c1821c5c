#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}

// The SDK's timers: timeouts, intervals with a firing count, and late calls
// that ignore repeats while one is pending. They run in the game's scaled
// time at the end of each frame, so they stand still while the game is
// paused (time scale 0) or in the background.
class QzTimer : public engine::Subsystem {
public:
    struct TimerComponent {
        int tag = 0;
        float tm = 0;   // seconds since the last firing
        float life = 0; // period in seconds
        // Firings left; 0 or less never ends.
        int count = 0;
        std::function<void()> func;
        // The identity of a late call, empty for other timers.
        std::string lateKey;
        bool cleared = false;
    };

    explicit QzTimer(engine::Engine& engine);

    static int SetInterval(float interval, std::function<void()> func, int times);
    static int SetTimeout(float delay, std::function<void()> func);
    static void ClearTimer(int tag);
    static void ClearTimers();
    static const TimerComponent* GetTimer(int tag);

    // Calls receiver->method() after delay, unless the same call is already
    // waiting. A receiver that is a scene object or component and is gone by
    // then is not called.
    template <class T> static void CallerLate(float delay, T* receiver, void (T::*method)()) {
        std::string key = typeid(T).name();
        key.append(reinterpret_cast<const char*>(&receiver), sizeof receiver);
        key.append(reinterpret_cast<const char*>(&method), sizeof method);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            callerLate(delay, std::move(key), [target = engine::Ref<T>(receiver), method] {
                if (T* alive = target.get()) (alive->*method)();
            });
        } else {
            callerLate(delay, std::move(key), [receiver, method] { (receiver->*method)(); });
        }
    }

    // When set, timers keep running in the background.
    bool isBackground = false;

    void endOfFrame() override;
    void applicationPause(bool paused) override;

private:
    static QzTimer& driver();
    static QzTimer* existingDriver();
    static void callerLate(float delay, std::string key, std::function<void()> func);
    void release(TimerComponent& timer);

    engine::Engine& engine_;
    std::vector<std::unique_ptr<TimerComponent>> _components;
    int _tagCount = 1000;
    std::set<std::string> lateChannel;
    bool running_ = true;
    bool walking_ = false;
};
