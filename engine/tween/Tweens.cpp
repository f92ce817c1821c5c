/*
 * Builds the ready-made tweens from start functions, getters and setters. Positions, scales and
 * raw Euler angles interpolate through to, orientations through slerpTo, while punch and shake
 * bring their own writers. The transform tweens capture a plain pointer to the transform and pass
 * through bound, which ties them to the game object so that ticks stop writing once it is
 * destroyed. Start values are read inside the start function, after any delay, not when the tween
 * is made. The kill functions at the end forward to the current engine's manager.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

// Spelled out rather than left to <random>'s distributions, whose results
// differ between standard libraries: a shake must replay the same anywhere.
float unitRandom(std::mt19937& random) { return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f); }
// unitRandom keeps 24 bits, which a float holds exactly, so it stays below 1; this therefore gives
// -1 up to but not including 1.
float signedRandom(std::mt19937& random) { return unitRandom(random) * 2 - 1; }

// The tween is already registered when it gets here; the by-value handle shares its state, so
// setting the target on it reaches the running tween.
Tween bound(Tween tween, Transform& transform) {
    tween.target(&transform.gameObject());
    return tween;
}

Tween localMoveAxis(Transform& transform, int axis, float end, float duration) {
    Transform* t = &transform;
    return bound(to<float>([t, axis] { return t->localPosition()[axis]; },
                           [t, axis](float v) {
                               // The position is read afresh at each write and only one component
                               // replaced, so tweens on the other axes can run at the same time
                               // without undoing each other.
                               Vec3 p = t->localPosition();
                               p[axis] = v;
                               t->setLocalPosition(p);
                           },
                           end, duration),
                 transform);
}

// Spherical interpolation from the rotation at the start to the one endAt
// gives then; incremental loops carry on by one whole turn per loop.
Tween slerpTo(Transform& transform, bool local, std::function<Quat(const Transform&)> endAt, float duration) {
    Transform* t = &transform;
    auto set = [t, local](Quat r) { local ? t->setLocalRotation(r) : t->setRotation(r); };
    return bound(Tween::create(duration,
                               [t, local, endAt = std::move(endAt), set] {
                                   const Quat from = local ? t->localRotation() : t->rotation();
                                   // Asked for at the start rather than at creation, so an end
                                   // that depends on the transform uses where it is after the
                                   // delay.
                                   const Quat end = endAt(*t);
                                   // The rotation that carries from onto end, so that turn * from
                                   // equals end; incremental loops repeat it.
                                   const Quat turn = math::normalized(end * glm::inverse(from));
                                   return Tween::Apply([from, end, turn, set](float eased, int cycle) {
                                       if (cycle == 0) return set(math::slerpUnclamped(from, end, eased));
                                       // The turns of the loops already done. Applied to both
                                       // ends, it moves the whole arc on: with a turn of 30
                                       // degrees, cycle 2 runs from 60 to 90 degrees past from.
                                       const Quat done = math::slerpUnclamped(math::identity(), turn,
                                                                              static_cast<float>(cycle));
                                       set(math::slerpUnclamped(done * from, done * end, eased));
                                   });
                               }),
                 transform);
}

// Interpolates each angle as a plain number without wrapping, so going from 90 to 720 turns
// through 630 degrees.
Tween eulerTo(Transform& transform, bool local, Vec3 end, float duration) {
    Transform* t = &transform;
    return bound(to<Vec3>([t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
                          [t, local](Vec3 e) { local ? t->setLocalEulerAngles(e) : t->setEulerAngles(e); },
                          end, duration),
                 transform);
}

// The shake's points: the rest point, the visited points, the rest point.
std::vector<Vec3> shakePath(std::mt19937& random, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    // A vibrato of 10 over 0.5 seconds gives 5 segments. The minimum of 2 leaves at least one
    // point between the two rest points.
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    std::vector<Vec3> path(segments + 1, Vec3(0));
    // A mask of 1 for each axis with a strength and 0 for the others, multiplied into each random
    // vector.
    const Vec3 axes(strength.x != 0, strength.y != 0, strength.z != 0);
    // Without any moving axis the draw below would give zero vectors for ever and its loop would
    // not end.
    if (axes == Vec3(0)) return path;
    auto randomOnAxes = [&] {
        return Vec3(signedRandom(random), signedRandom(random), signedRandom(random)) * axes;
    };

    // The first direction. Very short draws are thrown away, because normalising them would be
    // unreliable and a zero vector has no direction.
    Vec3 dir;
    do dir = randomOnAxes();
    while (glm::length(dir) < 0.1f);
    dir = glm::normalize(dir);
    const float maxTurn = std::clamp(randomness, 0.0f, 180.0f) * math::kDegToRad;
    // Skips the first and last entries, which stay zero, so the path begins and ends at rest.
    for (int k = 1; k < segments; ++k) {
        if (k > 1) {
            Vec3 side = randomOnAxes();
            // Removes the part along dir. What is left is at a right angle to it, so the cosine
            // and sine mix below turns by exactly the drawn angle.
            side -= dir * glm::dot(side, dir);
            // Drawn even if there proves to be no side to turn to, so each point after the first
            // takes the same number of draws.
            const float turn = signedRandom(random) * maxTurn;
            // Flips to the far side of the rest point first; the turn then bends away from that
            // opposite direction.
            dir = -dir;
            // Along a single axis there is no side to turn to.
            if (glm::length(side) > 1e-3f)
                dir = glm::normalize(dir * std::cos(turn) + glm::normalize(side) * std::sin(turn));
        }
        // With 5 segments the reach goes 1, 0.75, 0.5, 0.25 and then rest. The divisor is at least
        // 1, as there are at least 2 segments.
        const float reach =
            fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(segments - 1) : 1.0f;
        path[k] = strength * dir * reach;
    }
    return path;
}

// A damped sine of 1 + vibrato half waves, the first one the kick; the
// swings back past 0 are scaled by elasticity.
float punchWave(float x, int vibrato, float elasticity) {
    // A vibrato of 10 makes 11 half waves; 0 or less leaves the kick alone.
    const float halfWaves = 1.0f + static_cast<float>(std::max(vibrato, 0));
    // The factor 1 - x shrinks the swings and is 0 at x = 1, so the punch ends on the start value.
    const float w = std::sin(x * halfWaves * std::numbers::pi_v<float>) * (1 - x);
    // Only the swings below 0 are scaled: an elasticity of 0.5 halves them, and 0 flattens them.
    return w < 0 ? w * std::clamp(elasticity, 0.0f, 1.0f) : w;
}

} // namespace

// Has only call-backs to work with, so no target is bound here; a caller whose setter reaches into
// an object has to bind it.
Tween fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration) {
    return to<float>(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween move(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return bound(to<Vec3>([t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); }, end, duration),
                 transform);
}

Tween localMove(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return bound(
        to<Vec3>([t] { return t->localPosition(); }, [t](Vec3 p) { t->setLocalPosition(p); }, end, duration),
        transform);
}

Tween localMoveX(Transform& transform, float end, float duration) {
    return localMoveAxis(transform, 0, end, duration);
}
Tween localMoveY(Transform& transform, float end, float duration) {
    return localMoveAxis(transform, 1, end, duration);
}
Tween localMoveZ(Transform& transform, float end, float duration) {
    return localMoveAxis(transform, 2, end, duration);
}

Tween rotate(Transform& transform, Quat end, float duration) {
    return slerpTo(
        transform, false, [end](const Transform&) { return end; }, duration);
}

Tween rotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode) {
    // Angles must stay plain numbers to go past a full turn. As a quaternion, 370 degrees is the
    // same orientation as 10, so the other mode cannot tell them apart.
    if (mode == RotateMode::Beyond360) return eulerTo(transform, false, endEuler, duration);
    return rotate(transform, math::euler(endEuler), duration);
}

Tween localRotate(Transform& transform, Quat end, float duration) {
    return slerpTo(
        transform, true, [end](const Transform&) { return end; }, duration);
}

Tween localRotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360) return eulerTo(transform, true, endEuler, duration);
    return localRotate(transform, math::euler(endEuler), duration);
}

Tween lookAt(Transform& transform, Vec3 point, float duration, Vec3 up) {
    // The direction is worked out once, when the tween starts; moving the transform afterwards
    // does not aim it again.
    return slerpTo(
        transform, false,
        [point, up](const Transform& t) { return math::lookRotation(point - t.position(), up); }, duration);
}

Tween scale(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return bound(
        to<Vec3>([t] { return t->localScale(); }, [t](Vec3 s) { t->setLocalScale(s); }, end, duration),
        transform);
}

Tween punchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    Tween tween = Tween::create(duration, [t, punch, vibrato, elasticity] {
        const Vec3 from = t->localScale();
        return Tween::Apply([t, from, punch, vibrato, elasticity](float eased, int) {
            // Clamped because an ease that overshoots would take the wave outside its 0..1 span.
            // The cycle is ignored, so incremental loops repeat the same punch around the same
            // start.
            t->setLocalScale(from + punch * punchWave(std::clamp(eased, 0.0f, 1.0f), vibrato, elasticity));
        });
    });
    // Replaces the out-quad a new tween has, which would crowd the swings into the early part. A
    // caller can still chain another ease.
    tween.ease(Ease::Linear);
    return bound(tween, transform);
}

Tween shakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    Transform* t = &transform;
    // The path is drawn now and captured, so each loop of this tween replays the same points,
    // while the position they surround is read at the start.
    std::vector<Vec3> path = shakePath(Engine::current().subsystem<TweenManager>().random(), duration,
                                       strength, vibrato, randomness, fadeOut);
    Tween tween = Tween::create(duration, [t, path = std::move(path)] {
        const Vec3 from = t->localPosition();
        return Tween::Apply([t, from, path](float eased, int) {
            const int segments = static_cast<int>(path.size()) - 1;
            // Spreads the fraction over the segments: with 5 of them, 0.5 gives x = 2.5, halfway
            // between points 2 and 3.
            const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
            // At the end x equals segments, and k + 1 would run past the path; the cap makes the
            // last segment mix fully to the final rest point.
            const int k = std::min(static_cast<int>(x), segments - 1);
            t->setLocalPosition(from + glm::mix(path[k], path[k + 1], x - static_cast<float>(k)));
        });
    });
    tween.ease(Ease::Linear);
    return bound(tween, transform);
}

void killAll(bool complete) { Engine::current().subsystem<TweenManager>().killAll(complete); }

// Matches by the transform's game object, the same one bound sets as the target, so it finds the
// transform tweens built above.
int kill(const Transform& target, bool complete) {
    return Engine::current().subsystem<TweenManager>().kill(target, complete);
}

// Compares the bound object by pointer, so a tween bound to one of its components is not counted.
// A null target ends nothing and returns 0.
int kill(const Object* target, bool complete) {
    return Engine::current().subsystem<TweenManager>().kill(target, complete);
}

} // namespace engine::tween
