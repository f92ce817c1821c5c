/*
 * Turns the contacts gathered during a step into enter, stay and exit callbacks. addContact and
 * addOverlap append records under a key that does not depend on argument order; dispatch sorts
 * them into pairs, merges these with the previous pairs, then sorts and delivers the resulting
 * events. Callbacks may take colliders out of the world while events are being delivered, so
 * forget edits the current pair list and queues its exits for the next dispatch. Contact points
 * live in one shared array that events address by index.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

std::uint64_t pairKey(const Collider& first, const Collider& second) {
    // The lower number goes into the high half, so sorting by key orders pairs by first, then
    // second collider. Colliders 3 and 7 give 3 << 32 | 7 whichever way round they were reported.
    return std::uint64_t(first.sequence()) << 32 | second.sequence();
}

} // namespace

// A dynamic body's velocity as it entered the step, a kinematic body's
// motion, nothing for a static collider.
Vec3 ContactTracker::contactVelocity(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    return body ? body->stepStartVelocity_ : Vec3(0.0f);
}

void ContactTracker::addContact(Collider& a, Collider& b, Vec3 point, Vec3 normal, float separation) {
    add(a, b, true, point, normal, separation);
}

// The zero point and normal are placeholders: hasPoint is false, so addEvents never passes them
// on.
void ContactTracker::addOverlap(Collider& a, Collider& b) { add(a, b, false, Vec3(0.0f), Vec3(0.0f), 0); }

void ContactTracker::add(Collider& a, Collider& b, bool hasPoint, Vec3 point, Vec3 normal, float separation) {
    const bool swapped = b.sequence() < a.sequence();
    Collider& first = swapped ? b : a;
    Collider& second = swapped ? a : b;
    // Swapping the colliders reverses the normal's meaning, so it is negated to keep pointing
    // towards first.
    records_.push_back({pairKey(first, second), std::uint32_t(records_.size()), hasPoint, &first, &second,
                        point, swapped ? -normal : normal, separation});
}

void ContactTracker::buildPairs() {
    // std::sort is not stable; the order field keeps a pair's points in the order they were added.
    std::sort(records_.begin(), records_.end(), [](const Record& x, const Record& y) {
        return std::tie(x.key, x.order) < std::tie(y.key, y.order);
    });
    gathered_.clear();
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        // Equal keys are now adjacent, so each pair is one half-open range: keys A, A, B give A
        // [0, 2) and B [2, 3).
        if (!gathered_.empty() && gathered_.back().key == r.key) {
            gathered_.back().end = i + 1;
            continue;
        }
        gathered_.push_back(
            {r.key, r.first, r.second, r.first->isTrigger() || r.second->isTrigger(), i, i + 1});
    }
}

void ContactTracker::addEvents(Phase phase, const Pair& pair) {
    for (std::uint8_t side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? pair.first : pair.second;
        Collider* other = side == 0 ? pair.second : pair.first;
        auto begin = std::uint32_t(points_.size());
        // An ended pair comes from the previous step, and its begin and end refer to records that
        // are already gone, so an exit must not read them.
        if (!pair.trigger && phase != Phase::Exit) {
            // Stored normals point towards first; the second collider needs them reversed.
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (std::uint32_t i = pair.begin; i < pair.end; ++i) {
                const Record& r = records_[i];
                if (r.hasPoint) points_.push_back({r.point, sign * r.normal, r.separation, self, other});
            }
        }
        // Indices are stored instead of pointers because points_ may reallocate while later events
        // are added.
        events_.push_back(
            {phase, pair.key, side, pair.trigger, self, other, begin, std::uint32_t(points_.size())});
    }
}

void ContactTracker::dispatch() {
    buildPairs();
    events_.clear();
    points_.clear();

    for (const PendingExit& exit : pendingExits_) {
        Collider* stayer = exit.stayer.get();
        Collider* leaver = exit.leaver.get();
        // Either side may have been destroyed since the exit was queued; the Ref then yields null
        // and the exit is dropped.
        if (!stayer || !leaver || leaver->isDestroying()) continue;
        events_.push_back({Phase::Exit, exit.key, 0, exit.trigger, stayer, leaver, 0, 0});
    }
    // Cleared before any delivery, since a callback that disables a collider queues new exits here
    // for the next dispatch.
    pendingExits_.clear();

    // Merge the last and the new pair lists, both sorted by key.
    auto last = touching_.begin();
    auto now = gathered_.begin();
    // Previous keys 1, 2 and new keys 2, 3 give exit 1, stay 2, enter 3.
    while (last != touching_.end() || now != gathered_.end()) {
        if (now == gathered_.end() || (last != touching_.end() && last->key < now->key)) {
            addEvents(Phase::Exit, *last++);
        } else if (last == touching_.end() || now->key < last->key) {
            addEvents(Phase::Enter, *now++);
        } else {
            if (last->trigger == now->trigger) {
                // Uses the new pair, because only its record range matches the current records_.
                addEvents(Phase::Stay, *now);
            } else { // a collider became or stopped being a trigger
                addEvents(Phase::Exit, *last);
                addEvents(Phase::Enter, *now);
            }
            ++last;
            ++now;
        }
    }
    // Phase is declared as Exit, Enter, Stay, so comparing it puts the events in that order.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return std::tie(x.phase, x.key, x.side) < std::tie(y.phase, y.key, y.side);
    });

    // The new set is current before any callback runs, so a callback that
    // takes a collider out edits the right list.
    touching_.swap(gathered_);
    for (const Event& event : events_) deliver(event);
    // The ranges kept in touching_ mean nothing from here on; the next dispatch uses only their
    // keys, colliders and trigger flags.
    records_.clear();
}

void ContactTracker::deliver(const Event& event) {
    Collider& self = *event.self;
    Collider& other = *event.other;
    // Checked again before each callback, as an earlier one may have changed the answer. Only self
    // must still be in the world: requiring it of other would suppress the exits queued by forget.
    auto stillRelevant = [&] { return self.world_ && !self.isDestroying() && !other.isDestroying(); };
    if (!stillRelevant()) return;

    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.rigidbody = other.attachedRigidbody();
        collision.contacts = std::span<const ContactPoint>(points_.data() + event.pointsBegin,
                                                           event.pointsEnd - event.pointsBegin);
        // Other minus self: a receiver falling at (0, -5, 0) onto a static collider gets (0, 5,
        // 0).
        collision.relativeVelocity = contactVelocity(other) - contactVelocity(self);
    }

    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    // The body's object is added only if it differs from the collider's own, so no component hears
    // an event twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != receivers[0])
        receivers[1] = &body->gameObject();

    for (GameObject* receiver : receivers) {
        if (!receiver) continue;
        // Components added by a callback hear from the next event on.
        const std::size_t count = receiver->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            // Returning drops the rest of the event, including the body's object as second
            // receiver.
            if (!stillRelevant() || receiver->isDestroying() || !receiver->activeInHierarchy()) return;
            // Fetched by index each time, because a callback that adds a component may reallocate
            // the list.
            Component& component = *receiver->components()[i];
            if (component.isDestroying()) continue;
            switch (event.phase) {
            case Phase::Enter:
                event.trigger ? component.onTriggerEnter(other) : component.onCollisionEnter(collision);
                break;
            case Phase::Stay:
                event.trigger ? component.onTriggerStay(other) : component.onCollisionStay(collision);
                break;
            case Phase::Exit:
                event.trigger ? component.onTriggerExit(other) : component.onCollisionExit(collision);
                break;
            }
        }
    }
}

void ContactTracker::forget(Collider& collider) {
    const bool silent = collider.isDestroying();
    // Erasing keeps the remaining pairs sorted by key, which the merge in dispatch relies on.
    std::erase_if(touching_, [&](const Pair& pair) {
        if (pair.first != &collider && pair.second != &collider) return false;
        if (!silent) {
            Collider* stayer = pair.first == &collider ? pair.second : pair.first;
            // Only the side that stays gets an exit. The key is kept so that this exit sorts among
            // the others.
            pendingExits_.push_back(
                {pair.key, pair.trigger, Ref<Collider>(stayer), Ref<Collider>(&collider)});
        }
        return true;
    });
}

} // namespace engine
