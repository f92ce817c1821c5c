#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of call-backs, such as a button's click. Listeners may add or
// remove listeners, or destroy their panel, while the event runs: a run
// calls the listeners that were there when it began.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for removeListener.
    int addListener(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void removeListener(int handle) {
        std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

} // namespace engine
