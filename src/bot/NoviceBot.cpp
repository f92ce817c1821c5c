#include "bot/NoviceBot.h"

#include <algorithm>
#include <cmath>

#include "bot/NoviceEye.h"
#include "bot/NoviceLimits.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "objects/Hammer.h"
#include "objects/MovingPlatform.h"

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;

namespace {

// How the player chooses to roll (their aim, not their limits): a little
// below the speed the track is built for, slow enough at a bend for its
// sharpness, braking this hard, and not bothering with small errors.
constexpr float kCare = 0.8f;
constexpr float kBendFast = 8, kBendSlow = 4; // m/s at a gentle and at a sharp bend
constexpr float kBraking = 4;                 // m/s²
constexpr float kDeadBand = 1.0f;             // m/s of velocity error let be
constexpr float kSearching = 4;               // m/s when the track is out of sight
// A marker counts as passed when the ball is this close, or past it and
// this close.
constexpr float kReached = 2.5f, kPassed = 8;
// Markers hidden before the first one seen that may be skipped (under the
// camera, behind the ball).
constexpr size_t kSkipped = 3;
// At a hazard: how close counts as there, how fast to hold position, and
// how long before going anyway.
constexpr float kThere = 1.5f, kHoldSpeed = 3;
constexpr double kLongestWait = 20;
// The arm counts as away when this far from the line and moving off.
constexpr float kArmAway = 2;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

bool waits(const std::string& action) {
    return action == "waitPlatform" || action == "ridePlatform" || action == "waitHammer";
}

float segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    const float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return math::distance(p, a + ab * t);
}

float turnDegrees(Vec3 a, Vec3 b) {
    a = flat(a), b = flat(b);
    if (math::magnitude(a) <= 0 || math::magnitude(b) <= 0) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(math::normalized(a), math::normalized(b)), -1.0f, 1.0f)));
}

} // namespace

NoviceBot::NoviceBot(std::uint32_t seed) : random_(seed) {}

float NoviceBot::unit() { return static_cast<float>(random_() >> 8) / static_cast<float>(1 << 24) * 2 - 1; }

bool NoviceBot::begin(const BotLevel& level) {
    if (!level.ready()) return false;
    level_ = &level;
    path_ = BotPath::read(*level.level(), level.goal());
    if (path_.empty()) return false;
    everSeen_.clear();
    drags_.clear();
    armDistance_.assign(path_.size(), 0);
    cleared_ = kUnknown;
    respawned();
    return true;
}

void NoviceBot::respawned() {
    sights_.clear();
    stroke_.reset();
    reached_ = kUnknown;
    aim_.reset();
    holding_ = kUnknown;
}

bool NoviceBot::hazardClear(size_t i, Vec3 ball) {
    const BotPath::Point& marker = path_[i];
    if (!marker.target) return true;
    if (marker.action == "waitHammer") {
        const engine::Transform* arm = marker.target->transform().find("Arm");
        if (!arm) return true;
        // The arm's distance from the stretch of track the ball crosses.
        const Vec3 half = arm->forward() * (arm->localScale().z * 0.5f);
        const Vec3 a = flat(arm->position() - half), b = flat(arm->position() + half);
        float nearest = 1e9f;
        for (int k = 0; k <= 6; ++k) {
            const Vec3 at = flat(marker.position + marker.forward * (1.5f * static_cast<float>(k)));
            nearest = std::min(nearest, segmentDistance(at, a, b));
        }
        const bool away = nearest > kArmAway && nearest > armDistance_[i] + 0.01f;
        armDistance_[i] = nearest;
        return away;
    }
    const auto* platform = marker.target->getComponent<MovingPlatform>();
    if (!platform) return true;
    const Vec3 at = marker.target->transform().localPosition();
    // Board a deck that has come to the near end; leave one at the far end.
    if (marker.action == "ridePlatform")
        return math::distance(at, platform->EndPosition) < 0.6f &&
               math::distance(flat(ball), flat(marker.target->transform().position())) < kThere;
    return math::distance(at, platform->StartPosition) < 0.6f;
}

NoviceBot::Sight NoviceBot::look() {
    Sight s;
    s.time = engine::time().time;
    s.ball = level_->ball()->position();
    s.velocity = level_->ballBody()->velocity();
    s.right = math::normalized(flat(level_->cameraRoot()->right()));
    s.forward = math::normalized(flat(level_->cameraRoot()->forward()));
    s.steering = level_->steering();
    const auto* camera = level_->camera()->gameObject().getComponent<engine::Camera>();
    if (!camera) return s;
    const size_t from = reached_ == kUnknown ? 0 : reached_ + 1;
    const size_t skip = reached_ == kUnknown ? path_.size() : kSkipped;
    s.markers = NoviceEye::look(path_, from, skip, *camera, level_->ballBody());
    for (size_t i : s.markers) {
        everSeen_.insert(i);
        const bool hazard = waits(path_[i].action);
        s.clear.push_back(hazard ? hazardClear(i, s.ball) : true);
        s.deck.push_back(hazard && path_[i].target ? path_[i].target->transform().position() : path_[i].position);
    }
    return s;
}

Vec3 NoviceBot::wanted(const Sight& seen) {
    const Vec3 p = seen.ball;
    // Which markers the ball has got to, by what was seen.
    for (size_t i : seen.markers) {
        if (reached_ != kUnknown && i <= reached_) continue;
        const float d = math::distance(flat(p), flat(path_[i].position));
        const bool past = glm::dot(flat(p - path_[i].position), flat(path_[i].forward)) > 0;
        const bool waiting = waits(path_[i].action) && (cleared_ == kUnknown || i > cleared_);
        if (!waiting && (d < kReached || (past && d < kPassed))) reached_ = i;
    }
    std::vector<size_t> ahead;
    for (size_t k = 0; k < seen.markers.size(); ++k)
        if (reached_ == kUnknown || seen.markers[k] > reached_) ahead.push_back(k);
    if (ahead.empty()) {
        // The track is out of sight: roll slowly on where it was last seen.
        if (!aim_) return seen.velocity;
        return math::normalized(flat(*aim_ - p)) * kSearching;
    }
    const BotPath::Point& first = path_[seen.markers[ahead.front()]];
    float speed = first.action == "jump" ? first.speed : first.speed * kCare;
    Vec3 aim = path_[seen.markers[ahead.back()]].position;
    float along = 0;
    Vec3 from = p;
    for (size_t n = 0; n < ahead.size(); ++n) {
        const size_t k = ahead[n];
        const size_t i = seen.markers[k];
        const BotPath::Point& marker = path_[i];
        along += math::distance(flat(from), flat(marker.position));
        from = marker.position;
        if (along < 12) speed = std::min(speed, marker.action == "jump" ? marker.speed : marker.speed * kCare);
        if (n > 0) {
            const float turn = turnDegrees(path_[seen.markers[ahead[n - 1]]].forward, marker.forward);
            if (turn > novice::bend.value) {
                const float bendSpeed = math::lerp(kBendFast, kBendSlow, std::clamp((turn - 25) / 65, 0.0f, 1.0f));
                speed = std::min(speed, std::sqrt(bendSpeed * bendSpeed + 2 * kBraking * along));
            }
        }
        if (waits(marker.action) && (cleared_ == kUnknown || i > cleared_)) {
            aim = marker.position;
            const bool there = holding_ == i || math::distance(flat(p), flat(marker.position)) < kThere;
            if (n > 0 || !there) {
                speed = std::min(speed, std::sqrt(2 * kBraking * std::max(along - 0.5f, 0.0f)) + 0.5f);
                break;
            }
            // There: hold until it looks clear (or a long while has passed).
            const double now = seen.time;
            if (holding_ != i) holding_ = i, waitingSince_ = now;
            if (seen.clear[k] || now - waitingSince_ > kLongestWait) {
                cleared_ = i;
                holding_ = kUnknown;
                break;
            }
            const Vec3 hold = marker.action == "ridePlatform" ? seen.deck[k] : marker.position;
            return math::clampMagnitude(flat(hold - p) * 2.0f, kHoldSpeed);
        }
    }
    aim_ = aim;
    return math::normalized(flat(aim - p)) * speed;
}

bool NoviceBot::plan(const Sight& seen, Vec3 change, float axisScale) {
    const float size = math::magnitude(change);
    if (size < kDeadBand) return false;
    const Vec2 onScreen(glm::dot(change, seen.right), glm::dot(change, seen.forward));
    if (glm::length(onScreen) <= 0) return false;
    const Vec2 dir = glm::normalize(onScreen);
    // The feel the player has learned: what a stroke of so many pixels does
    // to the ball, with the ramp of the drag taken into account.
    const engine::Rigidbody& body = *level_->ballBody();
    const float step = engine::time().fixedDeltaTime;
    const float perUnitFrame = seen.steering.grounded
                                   ? seen.steering.torquePerUnit * step / (level_->ballRadius() * body.mass() * 1.4f)
                                   : seen.steering.forcePerUnit * step / body.mass();
    const float dt = std::max(engine::time().deltaTime, 1e-3f);
    auto framesFor = [&](float length) {
        const float seconds = std::max(novice::strokeMin.value, length / novice::handSpeed.value);
        return std::max(1, static_cast<int>(std::ceil(seconds / dt)));
    };
    auto effect = [&](float length) {
        const int frames = framesFor(length);
        const float units = length / static_cast<float>(frames) * axisScale;
        const float axis = seen.steering.grounded ? std::min(units, 15.0f) : std::min(units, 3.0f);
        float total = 0, ramp = ramp_;
        for (int f = 0; f < frames; ++f) {
            ramp = std::min(ramp + 10 * dt, 1.0f);
            total += (seen.steering.grounded ? ramp : 1.0f) * axis * perUnitFrame;
        }
        return total;
    };
    float length = novice::strokeLength.value;
    for (float l = 8; l < novice::strokeLength.value; l += 8)
        if (effect(l) >= size) {
            length = l;
            break;
        }
    // The hand's error.
    length = std::min(length * (1 + novice::lengthError.value * unit()), novice::strokeLength.value);
    const float turn = glm::radians(novice::angleError.value * unit());
    const Vec2 made(dir.x * std::cos(turn) - dir.y * std::sin(turn), dir.x * std::sin(turn) + dir.y * std::cos(turn));
    stroke_ = Stroke{made * length, framesFor(length), 0};
    drags_.push_back(made * length);
    return true;
}

void NoviceBot::drive(engine::Input& input) {
    if (!level_ || !level_->ready() || path_.empty()) {
        mouse_.rest(input);
        return;
    }
    const double now = engine::time().time;
    const float dt = engine::time().deltaTime;
    sights_.push_back(look());
    while (sights_.size() > 1 && sights_[1].time <= now - novice::reaction.value) sights_.pop_front();

    if (stroke_) {
        // The first frame of a stroke puts the hand down where it has room.
        // The hand's path in whole pixels: frame k ends at k/frames of it.
        Stroke& st = *stroke_;
        auto at = [&st](int k) {
            const Vec2 p = st.motion * (static_cast<float>(k) / static_cast<float>(st.frames));
            return Vec2(std::round(p.x), std::round(p.y));
        };
        mouse_.dragPixels(input, at(st.done + 1) - at(st.done));
        if (input.getMouseButton(0)) {
            ramp_ = std::min(ramp_ + 10 * dt, 1.0f);
            if (++st.done >= st.frames) {
                stroke_.reset();
                released_ = now;
            }
        }
        return;
    }
    mouse_.rest(input);
    ramp_ = std::max(ramp_ - dt, 0.0f);
    const Sight& seen = sights_.front();
    if (seen.time > now - novice::reaction.value) return; // nothing seen long enough ago yet
    if (!seen.steering.steerable) return;
    if (now - strokeBegan_ < 1.0 / novice::strokeRate.value || now - released_ < novice::release.value) return;
    const Vec3 change = wanted(seen) - flat(seen.velocity);
    if (plan(seen, change, input.pointerAxisScale())) strokeBegan_ = now;
}
