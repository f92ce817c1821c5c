#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

// The set of touching collider pairs, rebuilt after every step and compared
// with the previous one: new pairs begin, kept pairs stay, missing pairs end.
// Events go to the components of each collider's object and, for a collider
// below its body, of the body's object too. Within a step all exits come
// first, then enters, then stays, each in the order of the pairs' collider
// creation numbers.
//
// A collider that leaves the world (disabled, deactivated) ends its pairs:
// the other side hears the exit with the next step's events. A collider that
// is being destroyed ends them silently, and no event about it is delivered
// from the moment it is marked for destruction.
class ContactTracker {
public:
    // One contact point of a manifold; normal points from b towards a.
    void addContact(Collider& a, Collider& b, Vec3 point, Vec3 normal, float separation);
    // A pair that touched during the step without a manifold (a fast body
    // sweeping through a trigger).
    void addOverlap(Collider& a, Collider& b);
    // Compares the gathered pairs with the last ones and calls the components.
    void dispatch();
    // The collider left the world; its pairs end now.
    void forget(Collider& collider);

    std::size_t touchingCount() const { return touching_.size(); }
    // Each pair touching after the last step.
    template <class Fn> void forEachTouching(Fn&& fn) const {
        for (const Pair& pair : touching_) fn(*pair.first, *pair.second);
    }

private:
    enum class Phase : std::uint8_t { Exit, Enter, Stay };
    struct Record {
        std::uint64_t key;
        std::uint32_t order;
        bool hasPoint;
        Collider* first;
        Collider* second;
        Vec3 point;
        Vec3 normal; // towards first
        float separation;
    };
    struct Pair {
        std::uint64_t key;
        Collider* first;
        Collider* second;
        bool trigger;
        std::uint32_t begin; // records of this pair
        std::uint32_t end;
    };
    struct Event {
        Phase phase;
        std::uint64_t key;
        std::uint8_t side; // 0: first receives, 1: second receives
        bool trigger;
        Collider* self;
        Collider* other;
        std::uint32_t pointsBegin;
        std::uint32_t pointsEnd;
    };
    struct PendingExit {
        std::uint64_t key;
        bool trigger;
        Ref<Collider> stayer;
        Ref<Collider> leaver;
    };

    static Vec3 contactVelocity(const Collider& collider);
    void add(Collider& a, Collider& b, bool hasPoint, Vec3 point, Vec3 normal, float separation);
    void buildPairs();
    void addEvents(Phase phase, const Pair& pair);
    void deliver(const Event& event);

    std::vector<Record> records_;
    std::vector<Pair> touching_; // as of the last dispatch, by key
    std::vector<Pair> gathered_;
    std::vector<Event> events_;
    std::vector<ContactPoint> points_;
    std::vector<PendingExit> pendingExits_;
};

} // namespace engine
