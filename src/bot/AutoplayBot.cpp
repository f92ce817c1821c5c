#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody.h"
#include "bot/BotGround.h"
#include "bot/BotLevel.h"
#include "objects/Cylinder.h"
#include "objects/Hammer.h"
#include "objects/Hammer_PixelBall.h"
#include "objects/MovingPlatform.h"
#include "objects/MovingPlatform_PixelBall.h"

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;
using bot::flat;
using bot::flatDistance;
using bot::waits;

namespace {

// How fast the ball's spin is brought to the wanted roll (1/s), and how much
// of the speed still missing is asked for on top.
constexpr float kSpinGain = 10;
constexpr float kVelocityLead = 0.5f;
// How fast an air push closes the gap to the wanted velocity (1/s).
constexpr float kAirGain = 3;
// Steering aims this far along the line, at least.
constexpr float kLookahead = 3;
// Holding still at a marker: speed per metre off it, and at most.
constexpr float kHoldGain = 2;
constexpr float kHoldSpeed = 6;
// Slowing down for a marker to wait at: deceleration (m/s²) and how close
// counts as there.
constexpr float kBraking = 5;
constexpr float kHoldSlack = 0.5f;
// Room the hammer's arm must leave the ball: the arm's half width and a margin.
constexpr float kArmClearance = 0.25f + 0.45f;
// A wait that has not cleared by then is given up: the bot goes anyway.
constexpr float kLongestWait = 20;

// The pointer axes that reach the ball as `wanted` through a phone's
// shaping: sideways drags count 0.6, backward ones and forward ones that are
// mostly sideways count half. In the air any drag pushes alike, so only its
// direction is given, and none for a push too small to be worth one.
Vec2 throughShaping(Vec2 wanted, bool grounded) {
    if (!grounded) return glm::length(wanted) < 0.35f ? Vec2(0) : glm::normalize(wanted);
    const float x = math::clamp(wanted.x / 0.6f, -10, 10);
    const float X = x * 0.6f;
    float y = 2 * wanted.y;
    if (wanted.y > 0 && X < wanted.y) y = wanted.y;
    else if (wanted.y > 0 && X < 2 * wanted.y) y = X; // halved: a little less push than asked
    return {x, math::clamp(y, -15, 15)};
}

} // namespace

bool AutoplayBot::begin(const BotLevel& level) {
    if (!level.ready()) return false;
    level_ = &level;
    ball_ = level.ball();
    cameraRoot_ = level.cameraRoot();
    body_ = level.ballBody();
    path_ = BotPath::read(*level.level(), level.goal());
    if (path_.empty()) return false;
    respawned();
    return true;
}

void AutoplayBot::respawned() {
    segment_ = path_.nearestSegment(ballPosition());
    cleared_ = segment_;
    waited_ = 0;
}

Vec3 AutoplayBot::ballPosition() const { return ball_ ? ball_->position() : Vec3(0.0f); }

void AutoplayBot::drive(engine::Input& input) {
    // In a sprint the tube has the ball and reads no drags: hands off.
    const BotLevel::Steering steering = level_ ? level_->steering() : BotLevel::Steering{};
    if (!ball_ || !body_ || !cameraRoot_ || path_.empty() || !steering.steerable) {
        mouse_.rest(input);
        return;
    }
    const Vec3 p = ballPosition();
    follow(p);
    const Vec3 want = wantedVelocity(p, body_->velocity());
    const Vec2 drag = steering.grounded ? level_->groundAxes(groundDrag(want, steering)) : airDrag(want, steering);
    mouse_.drag(input, steering.shaped ? throughShaping(drag, steering.grounded) : drag);
}

void AutoplayBot::follow(Vec3 p) {
    // Off the line (a fall, a bounce over a wall): find it again.
    if (math::distance(path_.closest(segment_, p), p) > 12) {
        segment_ = path_.nearestSegment(p);
        cleared_ = std::max(cleared_, segment_);
    }
    const size_t last = path_.size() - 1;
    while (segment_ + 1 < last && path_.along(segment_, p) > 1) {
        const size_t next = segment_ + 1;
        if (next > cleared_ && waits(path_[next].action)) break;
        ++segment_;
        cleared_ = std::max(cleared_, segment_);
    }
}

Vec3 AutoplayBot::holdAt(Vec3 point, Vec3 p, Vec3 carry) const {
    return carry + math::clampMagnitude(flat(point - p) * kHoldGain, kHoldSpeed);
}

Vec3 AutoplayBot::wantedVelocity(Vec3 p, Vec3 v) {
    const size_t next = segment_ + 1;
    const BotPath::Point& marker = path_[next];
    if (next > cleared_ && waits(marker.action)) {
        const float dt = engine::time().deltaTime;
        const bool there = math::distance(flat(p), flat(marker.position)) < 1.2f;
        if (marker.action == "ridePlatform" && marker.target) {
            // Ride the deck until it has carried the ball across.
            const Vec3 deck = marker.target->transform().position();
            platformVelocity_ = dt > 0 ? (deck - platformLast_) / dt : Vec3(0.0f);
            platformLast_ = deck;
            const bool onDeck = math::distance(flat(p), flat(deck)) < 1.5f;
            if (!(onDeck && platformAt(marker, true))) return holdAt(deck, p, flat(platformVelocity_));
        } else {
            waited_ += dt;
            const bool clear = marker.action == "waitHammer"     ? hammerClear(marker, p)
                               : marker.action == "waitPlatform" ? platformAt(marker, false)
                                                                 : level_->clearToGo(marker, false);
            if (!(there && (clear || waited_ > kLongestWait))) return holdAt(marker.position, p);
            if (marker.target) platformLast_ = marker.target->transform().position();
        }
        cleared_ = next;
        waited_ = 0;
    }
    const float lookahead = std::max(kLookahead, 0.4f * math::magnitude(flat(v)));
    return math::normalized(flat(path_.ahead(segment_, p, lookahead) - p)) * std::min(marker.speed, stoppingSpeed(p));
}

float AutoplayBot::stoppingSpeed(Vec3 p) const {
    // Slow down in time for the next marker that makes the ball wait.
    float distance = math::distance(flat(p), flat(path_[segment_ + 1].position));
    for (size_t i = segment_ + 1; i < path_.size(); ++i) {
        if (i > cleared_ && waits(path_[i].action))
            return std::sqrt(2 * kBraking * std::max(distance - kHoldSlack, 0.0f)) + kHoldSlack;
        if (i + 1 < path_.size()) distance += math::distance(flat(path_[i].position), flat(path_[i + 1].position));
        if (distance > 40) break;
    }
    return std::numeric_limits<float>::max();
}

bool AutoplayBot::platformAt(const BotPath::Point& marker, bool atEnd) const {
    if (!marker.target) return true;
    if (const auto* platform = marker.target->getComponent<MovingPlatform>())
        return bot::platformReady(*platform, marker.target->transform().localPosition(), atEnd);
    if (const auto* platform = marker.target->getComponent<MovingPlatform_PixelBall>())
        return bot::platformReady(*platform, marker.target->transform().position(), atEnd);
    return level_->clearToGo(marker, atEnd);
}

bool AutoplayBot::hammerClear(const BotPath::Point& marker, Vec3 p) const {
    if (!marker.target) return true;
    if (const auto* pendulum = marker.target->getComponent<Hammer_PixelBall>()) return pendulumClear(*pendulum, marker, p);
    const engine::Transform& body = marker.target->transform();
    const engine::Transform* arm = body.find("Arm");
    const engine::Transform* mount = body.parent();
    const Hammer* hammer = mount ? mount->gameObject().getComponent<Hammer>() : nullptr;
    if (!arm || !hammer) return true;
    const Vec3 pivot = body.position(), axis = body.up();
    const Vec3 half = arm->forward() * (arm->localScale().z * 0.5f);
    const Vec3 a0 = arm->position() - half - pivot, b0 = arm->position() + half - pivot;
    const float reach = std::max(math::magnitude(flat(a0)), math::magnitude(flat(b0)));
    const float radius = level_->ballRadius();
    const float dt = 1.0f / 60.0f;
    // The arm's next few seconds, by the hammer's own rule, against the
    // ball rolling off now, briskly or sluggishly.
    for (float accel : {6.0f, 14.0f}) {
        float y = body.localEulerAngles().y, turned = 0, speed = math::magnitude(flat(body_->velocity()));
        bool left = hammer->left;
        float s = 0;
        for (float t = 0; t < 4; t += dt) {
            const Vec3 ballAt = path_.ahead(segment_, p, s);
            if (glm::dot(ballAt - pivot, marker.forward) > reach + radius + 1) break;
            const engine::Quat turn = math::angleAxis(turned, axis);
            if (flatDistance(ballAt - pivot, turn * a0, turn * b0) < radius + kArmClearance) return false;
            if (hammer->isCircle) {
                turned += hammer->Speed * 50 * dt;
            } else {
                const float end = left ? Hammer::startRotaNum - hammer->MaxRota : Hammer::startRotaNum + hammer->MaxRota;
                const float next = math::lerp(y, end, dt * hammer->Speed);
                turned += next - y;
                y = next;
                if (left && y <= Hammer::startRotaNum - hammer->MaxRota + 3) left = false;
                else if (!left && y >= Hammer::startRotaNum + hammer->MaxRota - 3) left = true;
            }
            speed = std::min(speed + accel * dt, marker.speed);
            s += speed * dt;
        }
    }
    return true;
}

Vec3 AutoplayBot::surfaceVelocity(float radius) const {
    for (size_t i : {segment_, segment_ + 1}) {
        const BotPath::Point& marker = path_[i];
        const auto* drum = marker.target && marker.action == "rollDrum" ? marker.target->getComponent<Cylinder>() : nullptr;
        if (!drum) continue;
        // Where the ball touches the drum, and where that point is one
        // physics step later.
        const engine::Transform& turning = marker.target->transform();
        const Vec3 contact = ballPosition() - math::kUp * radius - turning.position();
        const Vec3 next = math::angleAxis(drum->speed, turning.forward()) * contact;
        return flat(next - contact) / engine::time().fixedDeltaTime;
    }
    return Vec3(0.0f);
}

Vec2 AutoplayBot::groundDrag(Vec3 velocity, const BotLevel::Steering& steering) const {
    const float r = level_->ballRadius();
    const float inertia = 0.4f * body_->mass() * r * r;
    // Rolling at v over a surface moving at u means spinning at
    // up x (v - u) / r.
    const Vec3 lead = velocity + (velocity - flat(body_->velocity())) * kVelocityLead - surfaceVelocity(r);
    Vec3 spin = glm::cross(math::kUp, lead) / r - body_->angularVelocity();
    spin.y = 0;
    const Vec3 torque = spin * inertia * kSpinGain / steering.torquePerUnit;
    const float x = -glm::dot(torque, cameraRoot_->forward());
    const float y = glm::dot(torque, cameraRoot_->right());
    return {math::clamp(x, -15, 15), math::clamp(y, -15, 15)};
}

Vec2 AutoplayBot::airDrag(Vec3 velocity, const BotLevel::Steering& steering) const {
    Vec3 push = (velocity - flat(body_->velocity())) * kAirGain;
    // Never brake in the air: a jump needs all of its speed to reach the
    // far side. Only the sideways error and missing speed are pushed for.
    if (const float along = math::magnitude(velocity); along > 0) {
        const Vec3 dir = velocity / along;
        const float braking = glm::dot(push, dir);
        if (braking < 0) push -= dir * braking;
    }
    const float perUnit = steering.forcePerUnit / body_->mass();
    const float length = std::min(math::magnitude(push) / perUnit, 3.0f);
    if (length <= 0) return {0, 0};
    const Vec3 dir = math::normalized(push);
    const Vec2 onScreen(glm::dot(dir, math::normalized(flat(cameraRoot_->right()))),
                        glm::dot(dir, math::normalized(flat(cameraRoot_->forward()))));
    return glm::length(onScreen) > 0 ? glm::normalize(onScreen) * length : Vec2(0);
}

bool AutoplayBot::pendulumClear(const Hammer_PixelBall& hammer, const BotPath::Point& marker, Vec3 p) const {
    const engine::Transform& body = hammer.transform();
    const engine::Transform* head = body.find("Head");
    if (!head || hammer.isCircle) return true;
    const Vec3 pivot = body.position();
    const Vec3 hang = head->position() - pivot; // where the head is now, from the pivot
    const float radius = level_->ballRadius();
    const float headHalf = 0.5f * std::max(head->localScale().x, head->localScale().y);
    const float depth = 0.5f * head->localScale().z + radius + 0.3f;
    const float dt = 1.0f / 60.0f;
    // The swing's next seconds by the hammer's own rule (its rotation's z
    // reverses it), against the ball rolling off now, briskly or sluggishly.
    const engine::Quat start = body.rotation();
    for (float accel : {8.0f, 12.0f}) {
        engine::Quat turn = start;
        bool left = hammer.left;
        float addSpeed = hammer.addSpeed;
        float speed = math::magnitude(flat(body_->velocity()));
        float s = 0;
        for (float t = 0; t < 4; t += dt) {
            const Vec3 ballAt = path_.ahead(segment_, p, s);
            const float along = glm::dot(ballAt - pivot, marker.forward);
            if (along > depth) break;
            const Vec3 headAt = pivot + turn * glm::inverse(start) * hang;
            Vec3 gap = ballAt - headAt;
            gap -= marker.forward * glm::dot(gap, marker.forward);
            if (std::abs(along) < depth && math::magnitude(gap) < headHalf + radius + 0.35f) return false;
            if (addSpeed > 1) addSpeed = std::max(addSpeed - dt, 1.0f);
            const float step = hammer.Speed * addSpeed * dt;
            turn = turn * math::euler(0, 0, left ? step : -step);
            if (left && turn.z >= Hammer_PixelBall::agule) left = false, addSpeed = 2;
            else if (!left && turn.z <= -Hammer_PixelBall::agule) left = true, addSpeed = 2;
            speed = std::min(speed + accel * dt, marker.speed);
            s += speed * dt;
        }
    }
    return true;
}
