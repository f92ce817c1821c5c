/*
 * Keeps all timers in one list on the engine's QzTimer subsystem and steps them in endOfFrame().
 * The static calls find that subsystem through driver(), or through existingDriver() where a
 * missing engine must simply mean there is nothing to do. Clearing marks a timer through
 * release(), and the entry is erased at once or, during a walk, when the walk ends. The keys in
 * lateChannel stand for late calls still pending, so release() has to drop them together with the
 * timer.
 */
#include "sdk/QzTimer.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

QzTimer::QzTimer(engine::Engine& engine) : engine_(engine) {}

QzTimer& QzTimer::driver() { return engine::Engine::current().subsystem<QzTimer>(); }

QzTimer* QzTimer::existingDriver() {
    return engine::Engine::exists() ? engine::Engine::current().findSubsystem<QzTimer>() : nullptr;
}

int QzTimer::SetInterval(float interval, std::function<void()> func, int times) {
    QzTimer& d = driver();
    auto timer = std::make_unique<TimerComponent>();
    // The first tag is 1001, and a finished timer's tag is not handed out again.
    timer->tag = ++d._tagCount;
    timer->life = interval;
    timer->count = times;
    timer->func = std::move(func);
    d._components.push_back(std::move(timer));
    return d._tagCount;
}

int QzTimer::SetTimeout(float delay, std::function<void()> func) {
    return SetInterval(delay, std::move(func), 1);
}

void QzTimer::callerLate(float delay, std::string key, std::function<void()> func) {
    QzTimer& d = driver();
    // insert() reports false when the key is already there, which means the same call is still
    // waiting.
    if (!d.lateChannel.insert(key).second) return;
    SetTimeout(delay, std::move(func));
    // SetTimeout has just appended its timer, so back() is the one this key belongs to.
    d._components.back()->lateKey = std::move(key);
}

void QzTimer::release(TimerComponent& timer) {
    timer.cleared = true;
    // A late call that can no longer fire must not block the next one.
    if (!timer.lateKey.empty()) lateChannel.erase(timer.lateKey);
}

void QzTimer::ClearTimer(int tag) {
    QzTimer* d = existingDriver();
    if (!d) return;
    for (auto& timer : d->_components) {
        if (timer->tag == tag && !timer->cleared) {
            d->release(*timer);
            break;
        }
    }
    // While the list is being walked, cleared timers are dropped at the end
    // of the walk so that no live timer is skipped.
    if (!d->walking_) std::erase_if(d->_components, [](const auto& t) { return t->cleared; });
}

void QzTimer::ClearTimers() {
    QzTimer* d = existingDriver();
    if (!d) return;
    for (auto& timer : d->_components)
        if (!timer->cleared) d->release(*timer);
    if (!d->walking_) d->_components.clear();
}

const QzTimer::TimerComponent* QzTimer::GetTimer(int tag) {
    QzTimer* d = existingDriver();
    if (!d) return nullptr;
    for (auto& timer : d->_components)
        if (timer->tag == tag && !timer->cleared) return timer.get();
    return nullptr;
}

void QzTimer::endOfFrame() {
    if (!running_ || _components.empty()) return;
    const float step = engine_.time().deltaTime;
    walking_ = true;
    // Timers added by an action are appended and stepped in this same pass.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // The reference survives growth of the list during func(), because the vector moves only
        // the owning pointers.
        TimerComponent& timer = *_components[i];
        if (timer.cleared) continue;
        timer.tm += step;
        if (timer.tm < timer.life) continue;
        // The remainder carries over: with a life of 1 and tm at 1.2, the next period starts at
        // 0.2. A timer fires at most once per frame, even after a long one.
        timer.tm -= timer.life;
        // The last firing is released before its action runs, so the action can queue the same
        // late call again. A count that starts at 0 only goes further down and never meets 1.
        if (timer.count == 1) release(timer);
        timer.count -= 1;
        std::function<void()> func = timer.func;
        try {
            if (func) func();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("[QzCommon]:QzTimer 定时任务执行异常：") + e.what());
        }
    }
    walking_ = false;
    std::erase_if(_components, [](const auto& t) { return t->cleared; });
}

void QzTimer::applicationPause(bool paused) {
    if (isBackground) return;
    running_ = !paused;
}
