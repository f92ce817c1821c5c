#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

// The line the bot follows through one level: the markers the level
// generator left under the level's "BotPath", in order from the gate, and
// the goal (the next level's gate) at the end.
class BotPath {
public:
    struct Point {
        engine::Vec3 position{0.0f};
        engine::Vec3 forward{0, 0, 1};
        std::string action = "roll";
        float speed = 10;
        engine::Ref<engine::GameObject> target;
    };

    BotPath() = default;
    // Empty when the level carries no markers.
    static BotPath read(const engine::GameObject& level, engine::Vec3 goal);

    bool empty() const { return points_.empty(); }
    size_t size() const { return points_.size(); }
    const Point& operator[](size_t i) const { return points_[i]; }
    // Along the line from the first marker to the goal.
    float length() const;

    // Where p lies along segment i (from point i to point i + 1): 0 at its
    // start, 1 at its end, unclamped.
    float along(size_t segment, engine::Vec3 p) const;
    // The closest point of segment i to p.
    engine::Vec3 closest(size_t segment, engine::Vec3 p) const;
    // The segment closest to p over the whole line.
    size_t nearestSegment(engine::Vec3 p) const;
    // The point `distance` further along the line from where p lies on
    // segment i; the goal once the line runs out.
    engine::Vec3 ahead(size_t segment, engine::Vec3 p, float distance) const;

private:
    std::vector<Point> points_;
};
