/*
 * Builds the bot's line from a level's markers plus the goal, and answers where a point lies on
 * it. Segment i joins points i and i + 1, and the queries by segment share the projection in
 * along().
 */
#include "bot/BotPath.h"

#include <algorithm>
#include <limits>

#include "bot/BotMarker.h"
#include "engine/core/GameObject.h"

namespace math = engine::math;
using engine::Vec3;

BotPath BotPath::read(const engine::GameObject& level, Vec3 goal) {
    BotPath path;
    const engine::Transform* markers = level.transform().find("BotPath");
    if (!markers) return path;
    for (const engine::Transform* child : markers->children()) {
        const auto* marker = child->gameObject().getComponent<BotMarker>();
        if (!marker) continue;
        path.points_.push_back({child->position(), child->forward(), marker->action, marker->speed, marker->target});
    }
    // Without markers the path stays empty, goal included, which is how callers tell that a level
    // cannot be played.
    if (path.points_.empty()) return path;
    Point end;
    end.position = goal;
    end.forward = math::normalized(goal - path.points_.back().position);
    // The goal keeps the last marker's speed, so the final stretch is not slowed; its action stays
    // the default "roll".
    end.speed = path.points_.back().speed;
    path.points_.push_back(end);
    return path;
}

float BotPath::length() const {
    float total = 0;
    for (size_t i = 1; i < points_.size(); ++i) total += math::distance(points_[i - 1].position, points_[i].position);
    return total;
}

float BotPath::along(size_t segment, Vec3 p) const {
    if (segment + 1 >= points_.size()) return 1;
    const Vec3 a = points_[segment].position, b = points_[segment + 1].position;
    const float l2 = math::sqrMagnitude(b - a);
    // Two points at the same place have no direction; 1 counts the segment as finished and avoids
    // dividing by zero.
    return l2 > 0 ? glm::dot(p - a, b - a) / l2 : 1;
}

Vec3 BotPath::closest(size_t segment, Vec3 p) const {
    if (segment + 1 >= points_.size()) return points_.back().position;
    const float t = std::clamp(along(segment, p), 0.0f, 1.0f);
    return math::lerp(points_[segment].position, points_[segment + 1].position, t);
}

size_t BotPath::nearestSegment(Vec3 p) const {
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const float d = math::sqrMagnitude(closest(i, p) - p);
        // Strictly less, so at a shared corner the earlier segment wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Walks on from p's projection, using up distance segment by segment. With points at 0, 10 and 30
// on a straight line, p at 4 and distance 15, the first 6 reach point 10 and the other 9 end at
// 19.
Vec3 BotPath::ahead(size_t segment, Vec3 p, float distance) const {
    if (segment + 1 >= points_.size()) return points_.back().position;
    Vec3 from = closest(segment, p);
    for (size_t i = segment + 1; i < points_.size(); ++i) {
        const Vec3 to = points_[i].position;
        const float step = math::distance(from, to);
        if (step >= distance) return from + (to - from) * (distance / step);
        distance -= step;
        from = to;
    }
    return points_.back().position;
}
