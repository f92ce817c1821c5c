#pragma once

// What the Water ball recognises: collider tags, except startStop, which is the
// object name of a level's start zone.
struct CollisionName_Water {
    static constexpr const char* startStop = "StartStop";
    static constexpr const char* path = "Collision_path";
    static constexpr const char* pipe = "Collision_pipe";
    static constexpr const char* wall = "Collision_wall";
    static constexpr const char* obstacle = "Collision_obstacle";
    static constexpr const char* dead_Panel = "Collision_DeadPanel";
    static constexpr const char* dead_Obstacle = "Collision_DeadObstacle";
    static constexpr const char* winPoint = "Collision_Win";
};
