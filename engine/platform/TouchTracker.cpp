/*
 * Keeps the list of touches in Input up to date from raw finger reports. Each call copies the
 * list, edits it and sets it back, while ids_ ties a platform finger to its small id from down to
 * up. A tap that begins and ends in one frame is parked in endNextFrame_ for the next beginFrame.
 */
#include "engine/platform/TouchTracker.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {
namespace {

Touch* findTouch(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

} // namespace

void TouchTracker::beginFrame(Input& input) {
    if (endNextFrame_.empty()) return;
    std::vector<Touch> touches = input.touches();
    // A touch that Input no longer lists is skipped.
    for (int id : endNextFrame_)
        if (Touch* t = findTouch(touches, id)) t->phase = TouchPhase::Ended;
    endNextFrame_.clear();
    input.setTouches(std::move(touches));
}

int TouchTracker::freeId(const Input& input) const {
    // Ids of touches still listed (ending ones too) stay taken this frame.
    for (int id = 0;; ++id) {
        bool used = std::any_of(ids_.begin(), ids_.end(), [&](const auto& kv) { return kv.second == id; }) ||
                    std::any_of(input.touches().begin(), input.touches().end(),
                                [&](const Touch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

void TouchTracker::down(std::int64_t finger, Vec2 pixels, Input& input) {
    // A second down for a finger already tracked is ignored.
    if (ids_.count(finger)) return;
    int id = freeId(input);
    ids_[finger] = id;
    std::vector<Touch> touches = input.touches();
    touches.push_back(Touch{id, pixels, Vec2(0), TouchPhase::Began});
    input.setTouches(std::move(touches));
}

void TouchTracker::move(std::int64_t finger, Vec2 pixels, Input& input) {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return;
    std::vector<Touch> touches = input.touches();
    Touch* t = findTouch(touches, it->second);
    if (!t) return;
    // Steps within a frame add up: 100 to 110 to 125 adds 25.
    t->deltaPosition += pixels - t->position;
    t->position = pixels;
    // A touch that moves in its first frame still reads as Began.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    input.setTouches(std::move(touches));
}

void TouchTracker::up(std::int64_t finger, Vec2 pixels, Input& input) {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return;
    int id = it->second;
    // The finger is forgotten at once, but freeId still avoids its id while the touch is listed.
    ids_.erase(it);
    std::vector<Touch> touches = input.touches();
    Touch* t = findTouch(touches, id);
    if (!t) return;
    t->deltaPosition += pixels - t->position;
    t->position = pixels;
    if (t->phase == TouchPhase::Began)
        endNextFrame_.push_back(id);
    else
        t->phase = TouchPhase::Ended;
    input.setTouches(std::move(touches));
}

} // namespace engine
