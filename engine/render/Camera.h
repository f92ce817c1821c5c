#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace engine {

// What a camera fills its view with before drawing the scene.
enum class CameraClearFlags {
    Skybox,     // the scene's sky box, or the background colour without one
    SolidColor, // the background colour
    Depth,      // keeps the colour of the cameras drawn before it
    Nothing,
};

// A perspective view from its object along the object's +Z, +X to the right
// of the screen and +Y up. Screen points are pixels from the bottom left of
// the window. Cameras draw by ascending depth.
class Camera : public Component {
public:
    // Vertical, in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float distance) { far_ = distance; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Vec4 backgroundColor() const { return background_; }
    void setBackgroundColor(Vec4 color) { background_ = color; }
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }

    // The window, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the camera's right-handed view space (looking along -Z), as
    // the projection expects.
    Mat4 worldToCameraMatrix() const;
    // The same for a camera placed at cameraToWorld (rigid, no scale).
    static Mat4 worldToCameraMatrix(const Mat4& cameraToWorld);
    Mat4 projectionMatrix() const;

    // x, y in screen pixels; z the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const; // x, y in 0..1
    // z is the distance in front of the camera to place the point at.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;

    // The first enabled camera tagged "MainCamera", else the first enabled
    // camera; null when there is none.
    static Camera* main();

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Vec4 background_{0.19f, 0.3f, 0.47f, 1};
    float depth_ = 0;
};

} // namespace engine
