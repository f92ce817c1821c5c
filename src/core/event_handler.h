#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

// The payload of an event: nothing, or one of the few kinds the game sends.
using EventData = std::variant<std::monostate, int, float, engine::Vec2, engine::Vec3, std::string>;

// A handler on the event bus: a member function of a receiver, called with
// the event's name and payload. Two handlers built from the same receiver and
// the same member function are equal, so a receiver can remove its handler
// with a freshly built value.
//
// A receiver that is a scene object or component is held weakly: once it has
// been destroyed its handler is no longer called, even if it was never
// removed.
class event_handler {
public:
    template <class R> using Method = void (R::*)(const std::string& event_name, const EventData& udata);

    // The receiver may be of a class derived from the method's class.
    template <class Self, class R>
    requires std::is_convertible_v<Self*, R*> event_handler(Self* receiver, Method<R> method)
        : target_(std::make_shared<MemberTarget<R>>(receiver, method)) {}

    void operator()(const std::string& event_name, const EventData& udata) const {
        target_->call(event_name, udata);
    }
    bool receiverAlive() const { return target_->alive(); }

    friend bool operator==(const event_handler& a, const event_handler& b) {
        return a.target_ == b.target_ || a.target_->equals(*b.target_);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void call(const std::string& event_name, const EventData& udata) const = 0;
        virtual bool equals(const Target& other) const = 0;
        virtual bool alive() const = 0;
    };

    template <class R> struct MemberTarget final : Target {
        MemberTarget(R* r, Method<R> m) : receiver(r), method(m) {
            if constexpr (std::is_base_of_v<engine::Object, R>) life = engine::Ref<R>(r);
        }
        void call(const std::string& event_name, const EventData& udata) const override {
            (receiver->*method)(event_name, udata);
        }
        bool equals(const Target& other) const override {
            auto* same = dynamic_cast<const MemberTarget*>(&other);
            return same && same->receiver == receiver && same->method == method;
        }
        bool alive() const override {
            if constexpr (std::is_base_of_v<engine::Object, R>)
                return static_cast<bool>(life);
            else
                return true;
        }

        R* receiver;
        Method<R> method;
        // Only used for scene objects; empty otherwise.
        std::conditional_t<std::is_base_of_v<engine::Object, R>, engine::Ref<R>, std::monostate> life;
    };

    std::shared_ptr<const Target> target_;
};
