/*
 * Converts between world, viewport and screen points for a perspective camera, using its object's
 * position and rotation and the engine's screen size. Projecting goes through the view and
 * projection matrices; the way back builds a ray from the field of view instead of inverting them.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// At 0 or 180 degrees the tangent behind the projection breaks down, so both ends are kept out.
void Camera::setFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f); }

// At least 1, so that aspect() and the divisions by size never meet zero.
int Camera::pixelWidth() const { return std::max(app().screenWidth, 1); }
int Camera::pixelHeight() const { return std::max(app().screenHeight, 1); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    // The object's own scale is left out, as it would distort the view.
    return worldToCameraMatrix(math::trs(transform().position(), transform().rotation(), Vec3(1)));
}

Mat4 Camera::worldToCameraMatrix(const Mat4& cameraToWorld) {
    // The world is left-handed and GL's view space right-handed: mirroring Z
    // keeps +X right and +Y up on screen with the camera looking along -Z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView_ * math::kDegToRad, aspect(), near_, far_);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // Keeps a point level with the camera from dividing by zero.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Ray ray = screenPointToRay(Vec2(screen));
    // The ray's direction is not along the axis; scale so z is the distance
    // along the camera's forward.
    float along = glm::dot(ray.direction, transform().forward());
    return ray.origin + ray.direction * (screen.z / std::max(along, 1e-6f));
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Maps pixels to -1..1: on a 540 wide screen, x = 270 gives 0 and x = 540 gives 1.
    Vec2 ndc(screen.x / static_cast<float>(pixelWidth()) * 2 - 1,
             screen.y / static_cast<float>(pixelHeight()) * 2 - 1);
    float tanHalf = std::tan(fieldOfView_ * 0.5f * math::kDegToRad);
    Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

// Null too when no engine exists.
Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : scene().findObjectsOfType<Camera>()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
