/*
 * Holds tag texts as compile-time constants; each equals the entry of the same name in
 * CollisionName_Water, while Sky's winPoint differs.
 */
#pragma once

// Collider tags the Pixel ball recognises.
struct CollisionName_PixelBall {
    static constexpr const char* path = "Collision_path";
    static constexpr const char* pipe = "Collision_pipe";
    static constexpr const char* obstacle = "Collision_obstacle";
    static constexpr const char* dead_Panel = "Collision_DeadPanel";
    static constexpr const char* winPoint = "Collision_Win";
};
