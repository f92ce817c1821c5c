#include "bot/NoviceBot.h"

#include <algorithm>
#include <cmath>

#include "bot/BotGround.h"
#include "bot/NoviceEye.h"
#include "bot/NoviceLimits.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "objects/MovingPlatform.h"
#include "objects/MovingPlatform_PixelBall.h"
#include "objects/MovingPlatform_Water.h"

namespace math = engine::math;
using engine::Vec2;
using engine::Vec3;
using bot::flat;
using bot::waits;

namespace {

// How the player chooses to roll (their aim, not their limits): at the
// speed the track ahead looks built for, slow enough at a bend for its
// sharpness, braking this hard, and not bothering with small errors.
constexpr float kBendFast = 8, kBendSlow = 4; // m/s at a gentle and at a sharp bend
constexpr float kBraking = 4;                 // m/s²
// Coming up to a piece whose clear spell is timed from its waiting marker
// (the ball must be at rest there, not watching an arm from where it is),
// gentler: the hand answers late, and a heavy ball overshoots into what it
// was meant to wait for.
constexpr float kHazardBraking = 2;           // m/s²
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
constexpr float kThere = 1.5f, kHoldSpeed = 2, kHoldGain = 0.5f, kCloseEnough = 1.5f;
constexpr double kLongestWait = 20;
// A stroke's effect shows in the ball's roll this long after it.
constexpr double kJudgeAfter = 0.3;
// The arm counts as away when this far from the line and moving off.
constexpr float kArmAway = 2;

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
    deckLast_.assign(path_.size(), Vec3(0.0f));
    cleared_ = kUnknown;
    respawned();
    return true;
}

void NoviceBot::respawned() {
    sights_.clear();
    stroke_.reset();
    judged_.reset();
    reached_ = kUnknown;
    aim_.reset();
    holding_ = kUnknown;
}

bool NoviceBot::hazardClear(size_t i, Vec3 ball) {
    const BotPath::Point& marker = path_[i];
    if (!marker.target) return true;
    if (marker.action == "waitHammer") {
        // A swinging head (the Pixel hammer) or a sweeping arm (the Sky one).
        const engine::Transform* head = marker.target->transform().find("Head");
        const engine::Transform* arm = head ? head : marker.target->transform().find("Arm");
        if (!arm) return true;
        // The arm's distance from the stretch of track the ball crosses.
        const Vec3 half = head ? head->right() * (head->localScale().x * 0.5f)
                               : arm->forward() * (arm->localScale().z * 0.5f);
        const Vec3 a = flat(arm->position() - half), b = flat(arm->position() + half);
        float nearest = 1e9f;
        for (int k = 0; k <= 6; ++k) {
            const Vec3 at = flat(marker.position + marker.forward * (1.5f * static_cast<float>(k)));
            nearest = std::min(nearest, bot::flatDistance(at, a, b));
        }
        const bool away = nearest > kArmAway && nearest > armDistance_[i] + 0.01f;
        armDistance_[i] = nearest;
        return away;
    }
    if (const auto* platform = marker.target->getComponent<MovingPlatform>())
        return deckReady(*platform, marker.target->transform().localPosition(), marker, ball);
    if (!marker.target->getComponent<MovingPlatform_Water>())
        if (const auto* platform = marker.target->getComponent<MovingPlatform_PixelBall>())
            return deckReady(*platform, marker.target->transform().position(), marker, ball);
    // A piece of another mode, as that mode judges it from what is seen.
    const bool riding = marker.action == "ridePlatform";
    return level_->clearToGo(marker, riding) &&
           (!riding || math::distance(flat(ball), flat(marker.target->transform().position())) < kThere);
}

template <class P> bool NoviceBot::deckReady(const P& platform, Vec3 at, const BotPath::Point& marker, Vec3 ball) const {
    // Board a deck that has come to the near end; leave one at the far end.
    if (marker.action == "ridePlatform")
        return math::distance(at, platform.EndPosition) < 0.6f &&
               math::distance(flat(ball), flat(marker.target->transform().position())) < kThere;
    return math::distance(at, platform.StartPosition) < 0.6f;
}

Vec3 NoviceBot::hold(Vec3 point, Vec3 ball, Vec3 carry) {
    const Vec3 off = flat(point - ball);
    if (math::magnitude(off) < kCloseEnough) return carry;
    return carry + math::clampMagnitude(off * kHoldGain, kHoldSpeed);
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
    // The next markers are out of sight (passed unseen under the camera):
    // look along the rest of the track.
    if (s.markers.empty() && skip < path_.size())
        s.markers = NoviceEye::look(path_, from, path_.size(), *camera, level_->ballBody());
    for (size_t i : s.markers) {
        everSeen_.insert(i);
        const bool hazard = waits(path_[i].action);
        s.clear.push_back(hazard ? hazardClear(i, s.ball) : true);
        const Vec3 deck = hazard && path_[i].target ? path_[i].target->transform().position() : path_[i].position;
        const float dt = engine::time().deltaTime;
        s.deck.push_back(deck);
        s.deckVelocity.push_back(dt > 0 && deckLast_[i] != Vec3(0.0f) ? (deck - deckLast_[i]) / dt : Vec3(0.0f));
        deckLast_[i] = deck;
    }
    return s;
}

Vec3 NoviceBot::wanted(const Sight& seen) {
    const Vec3 p = seen.ball;
    // Which markers the ball has got to, by what was seen. Beyond a hazard
    // not yet cleared, a marker counts only once the ball is well past it:
    // one just after the waiting place is near a ball held there.
    bool beyondWait = false;
    for (size_t i : seen.markers) {
        if (reached_ != kUnknown && i <= reached_) continue;
        const float d = math::distance(flat(p), flat(path_[i].position));
        const float pastBy = glm::dot(flat(p - path_[i].position), flat(path_[i].forward));
        const bool waiting = waits(path_[i].action) && (cleared_ == kUnknown || i > cleared_);
        const bool got = beyondWait ? pastBy > kThere && d < kPassed : d < kReached || (pastBy > 0 && d < kPassed);
        if (!waiting && got) reached_ = i;
        beyondWait = beyondWait || waiting;
    }
    // Knocked or carried past the hazard it was waiting at: that wait is over.
    if (holding_ != kUnknown && reached_ != kUnknown && reached_ > holding_) holding_ = kUnknown;
    std::vector<size_t> ahead;
    for (size_t k = 0; k < seen.markers.size(); ++k)
        if (reached_ == kUnknown || seen.markers[k] > reached_) ahead.push_back(k);
    if (ahead.empty()) {
        // The track is out of sight: back to where it was last seen, slowly
        // (or on holding still at the hazard being waited at).
        if (!aim_) return seen.velocity;
        if (holding_ != kUnknown) return hold(*aim_, p, Vec3(0.0f));
        // Come to the place, then on the way the track went from it, until
        // the track shows again (into a tube, say, whose far end is not yet
        // in sight). Past the place the ball keeps going that way.
        const Vec3 to = flat(*aim_ - p);
        const bool beyond = glm::dot(to, aimForward_) < 0;
        return (math::magnitude(to) > kReached && !beyond ? math::normalized(to) : aimForward_) * kSearching;
    }
    const BotPath::Point& first = path_[seen.markers[ahead.front()]];
    float speed = first.speed;
    Vec3 aim = path_[seen.markers[ahead.back()]].position;
    float along = 0;
    Vec3 from = p;
    for (size_t n = 0; n < ahead.size(); ++n) {
        const size_t k = ahead[n];
        const size_t i = seen.markers[k];
        const BotPath::Point& marker = path_[i];
        along += math::distance(flat(from), flat(marker.position));
        from = marker.position;
        if (along < 12) speed = std::min(speed, marker.speed);
        if (n > 0) {
            const float turn = NoviceEye::turnDegrees(path_[seen.markers[ahead[n - 1]]].forward, marker.forward);
            if (turn > novice::bend.value) {
                const float bendSpeed = math::lerp(kBendFast, kBendSlow, std::clamp((turn - 25) / 65, 0.0f, 1.0f));
                speed = std::min(speed, std::sqrt(bendSpeed * bendSpeed + 2 * kBraking * along));
            }
        }
        if (!waits(marker.action) || (cleared_ != kUnknown && i <= cleared_)) continue;
        // A hazard: a platform is ridden from the moment it is next, a
        // hammer or a platform to board is waited for at its marker.
        const bool riding = marker.action == "ridePlatform";
        const bool there = holding_ == i || math::distance(flat(p), flat(marker.position)) < kThere;
        if (n > 0 || !(riding || there)) {
            aim = marker.position;
            const bool timedFromItsMarker = marker.action != "waitHammer" && marker.action != "waitPlatform" && !riding;
            const float braking = timedFromItsMarker ? kHazardBraking : kBraking;
            speed = std::min(speed, std::sqrt(2 * braking * std::max(along - 0.5f, 0.0f)) + 0.5f);
            break;
        }
        const double now = seen.time;
        if (holding_ != i) holding_ = i, waitingSince_ = now;
        if (seen.clear[k] || now - waitingSince_ > kLongestWait) {
            cleared_ = i;
            holding_ = kUnknown;
            continue;
        }
        aim_ = riding ? seen.deck[k] : marker.position;
        return hold(*aim_, p, riding ? flat(seen.deckVelocity[k]) : Vec3(0.0f));
    }
    aim_ = aim;
    aimForward_ = math::normalized(flat(path_[seen.markers[ahead.back()]].forward));
    return math::normalized(flat(aim - p)) * speed;
}

bool NoviceBot::plan(const Sight& seen, Vec3 change, float axisScale) {
    const float size = math::magnitude(change);
    if (size < kDeadBand) return false;
    const Vec2 onScreen(glm::dot(change, seen.right), glm::dot(change, seen.forward));
    if (glm::length(onScreen) <= 0) return false;
    Vec2 dir = glm::normalize(onScreen);
    // Where drags are shaped as on a phone, the player has learned to lean
    // sideways strokes and backward ones harder, and what that leaning gets.
    float shapedGain = 1;
    if (seen.steering.shaped && seen.steering.grounded) {
        const bool halved = !(dir.y > 0 && 0.6f * dir.x < dir.y);
        const Vec2 lean = glm::normalize(Vec2(dir.x / 0.6f, halved ? 2 * dir.y : dir.y));
        shapedGain = glm::length(Vec2(0.6f * lean.x, halved ? 0.5f * lean.y : lean.y));
        dir = lean;
    }
    // What a stroke of so many pixels does to the ball, with the drag's ramp
    // taken into account: a rule of thumb (a solid ball rolled by a torque,
    // or pushed in the air) scaled by what strokes were seen to do.
    const engine::Rigidbody& body = *level_->ballBody();
    const float step = engine::time().fixedDeltaTime;
    const int kind = dir.y < 0 ? 1 : 0;
    const float perUnitFrame = feel_[kind] * (seen.steering.grounded ? seen.steering.torquePerUnit * step /
                                                                     (level_->ballRadius() * body.mass() * 1.4f)
                                                               : seen.steering.forcePerUnit * step / body.mass());
    const float dt = std::max(engine::time().deltaTime, 1e-3f);
    auto framesFor = [&](float length) {
        const float seconds = std::max(novice::strokeMin.value, length / novice::handSpeed.value);
        return std::max(1, static_cast<int>(std::ceil(seconds / dt)));
    };
    auto effect = [&](float length) {
        const int frames = framesFor(length);
        const float units = length / static_cast<float>(frames) * axisScale;
        float axis = seen.steering.grounded ? std::min(units, 15.0f) * shapedGain : std::min(units, 3.0f);
        // A shaped push in the air is as strong for any stroke, and ramps.
        if (seen.steering.shaped && !seen.steering.grounded) axis = 1;
        const bool ramps = seen.steering.grounded || seen.steering.shaped;
        float total = 0, ramp = ramp_;
        for (int f = 0; f < frames; ++f) {
            ramp = std::min(ramp + 10 * dt, 1.0f);
            total += (ramps ? ramp : 1.0f) * axis * perUnitFrame;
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
    const Sight& latest = sights_.back();
    judged_ = Judged{kind, math::normalized(latest.right * made.x + latest.forward * made.y), effect(length), latest.velocity,
                     latest.steering.grounded};
    return true;
}

void NoviceBot::learn(const Sight& now) {
    if (!judged_) return;
    const Judged j = *judged_;
    judged_.reset();
    // Only a clear stroke on the ground teaches anything.
    if (!j.grounded || !now.steering.grounded || j.meant < 0.5f) return;
    const float did = glm::dot(flat(now.velocity - j.before), j.direction);
    float& feel = feel_[j.kind];
    feel = std::clamp(feel * std::sqrt(std::clamp(did / j.meant, 0.5f, 2.0f)), 0.2f, 5.0f);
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
        // The first frame of a stroke puts the hand down where it has room;
        // then frame k of the stroke ends at k/frames of its path, in whole
        // pixels.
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
                judgeAt_ = now + kJudgeAfter;
            }
        }
        return;
    }
    mouse_.rest(input);
    ramp_ = std::max(ramp_ - dt, 0.0f);
    if (judged_ && now >= judgeAt_) learn(sights_.back());
    const Sight& seen = sights_.front();
    if (seen.time > now - novice::reaction.value) return; // nothing seen long enough ago yet
    if (!seen.steering.steerable) return;
    if (now - strokeBegan_ < 1.0 / novice::strokeRate.value || now - released_ < novice::release.value) return;
    const Vec3 want = wanted(seen);
    const Vec3 change = want - flat(seen.velocity);
    if (judged_ && now < judgeAt_) return; // still seeing what the last stroke did
    if (plan(seen, change, input.pointerAxisScale())) strokeBegan_ = now;
}
