#pragma once

// What the Sky ball and level objects recognise: collider tags, except
// startStop, dead and winPoint, which are object names.
struct CollisionName {
    static constexpr const char* startStop = "StartStop";
    static constexpr const char* path = "Collision_path";
    static constexpr const char* pipe = "Collision_pipe";
    static constexpr const char* wall = "Collision_wall";
    static constexpr const char* obstacle = "Collision_obstacle";
    static constexpr const char* dead = "DeadCollider";
    static constexpr const char* winPoint = "GateFloor";
};
