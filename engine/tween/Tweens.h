#pragma once

#include <functional>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// How a rotation tween given Euler angles turns: the shortest way to the
// orientation, or through every degree between the start's read-back angles
// (0..360) and the target's, which may run past 360 (a wheel that spins ten
// times before it stops).
enum class RotateMode { Shortest, Beyond360 };

// The tweens game code starts. Each begins from the value the target has when
// the tween starts (after its delay), and the transform tweens end silently
// once the transform's object is destroyed.
namespace tween {

// A value of type float, Vec2, Vec3 or Vec4 read through getter and written
// through setter. Give it a target() when the setter reaches an object.
template <class T>
Tween to(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T end, float duration) {
    return Tween::create(duration, [getter = std::move(getter), setter = std::move(setter), end] {
        const T from = getter();
        return Tween::Apply([setter, from, end](float eased, int cycle) {
            setter(from + (end - from) * (eased + static_cast<float>(cycle)));
        });
    });
}

// An alpha (a UI graphic's or a material colour's) to endAlpha.
Tween fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration);

Tween move(Transform& transform, Vec3 end, float duration);
Tween localMove(Transform& transform, Vec3 end, float duration);
Tween localMoveX(Transform& transform, float end, float duration);
Tween localMoveY(Transform& transform, float end, float duration);
Tween localMoveZ(Transform& transform, float end, float duration);

// The shortest way, by spherical interpolation.
Tween rotate(Transform& transform, Quat end, float duration);
Tween rotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween localRotate(Transform& transform, Quat end, float duration);
Tween localRotate(Transform& transform, Vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Shortest);
// Turns the forward axis to face a world point, seen from where the
// transform is when the tween starts.
Tween lookAt(Transform& transform, Vec3 point, float duration, Vec3 up = math::kUp);

Tween scale(Transform& transform, Vec3 end, float duration);
// Kicks the local scale by `punch` and springs back to the start: vibrato is
// the number of swings after the kick, elasticity (0..1) how far the swings
// go past the start. Linear ease unless set.
Tween punchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shakes the local position around its start and ends exactly on it. The
// shake visits max(2, vibrato x duration) points; each lies on the far side
// of the rest point from the last, turned by up to `randomness` degrees, with
// a reach of `strength` per axis (an axis of 0 never moves), shrinking to
// nothing with fadeOut. Linear ease unless set.
Tween shakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// The current engine's tweens (see TweenManager).
void killAll(bool complete = false);
int kill(const Transform& target, bool complete = false);
int kill(const Object* target, bool complete = false);

} // namespace tween
} // namespace engine
