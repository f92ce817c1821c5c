/*
 * Lets the bots read a Water run and judge when its moving hazards can be passed. The level, ball
 * and goal are reached through root() at each call, with nothing cached. clearToGo() finds which
 * kind of piece a marker stands for and hands it to that kind's helper; the blades, hammer, bola
 * and flap helpers work out how many seconds the piece will stay off the line and compare them
 * with the time a pass takes. Those forecasts use the piece's present position, direction and
 * speed, so an answer is good only for the moment it is given.
 */
#include "bot/WaterBotLevel.h"

#include "bot/BotGround.h"

#include <algorithm>
#include <cmath>

#include "core/Common_Water.h"
#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "level/GameRootCtrl_Water.h"
#include "objects/BallController_Water.h"
#include "objects/MovingPlatform_Water.h"
#include "objects/Obstacle_Blades_Water.h"
#include "objects/Obstacle_Bola_Water.h"
#include "objects/Obstacle_Curve_Water.h"
#include "objects/Obstacle_HairDryer_Water.h"
#include "objects/Obstacle_Hammer_Water.h"

namespace math = engine::math;
using engine::Vec3;

namespace {

// Seconds a piece must stay off the line for the ball to get from its
// waiting marker past the piece, starting from rest.
constexpr float kPassSeconds = 1.5f;
constexpr float kPassBlowerSeconds = 2.0f;
constexpr float kPassSwingSeconds = 1.2f; // its marker stands closer
// Rail offset of the blades' hub, and swing angles of the heads, that still
// touch a ball on the line.
constexpr float kBladesBand = 1.7f;
constexpr float kSwingBand = 21; // degrees
constexpr float kFlapClear = 40;   // degrees: the paddle's edge is over the ball from here out
constexpr float kDegrees = 57.2957795f;

BallController_Water* controllerOf(engine::Transform* ball) {
    return ball ? ball->gameObject().getComponent<BallController_Water>() : nullptr;
}

// Seconds until something swinging between -end and +end at `speed` (and
// at `back` once it has turned) comes within `band` of the middle.
float swingFree(float at, bool rising, float end, float band, float speed, float back) {
    // `at` is signed, measured from the middle; `end` and `band` are plain distances from it.
    // Inside the band there is no free time at all.
    if (std::abs(at) < band) return 0;
    // Going away means rising on the positive side or falling on the negative one.
    const bool away = rising == (at > 0);
    if (!away) return (std::abs(at) - band) / speed;
    // Out to the end, then back to the band. At 2.7 going out, with end 4, band 1.7 and both
    // speeds 2, that is 0.65 + 1.15 = 1.8 s; going in from the same place leaves 0.5 s.
    return (end - std::abs(at)) / speed + (end - band) / back;
}

bool bladesClear(const Obstacle_Blades_Water& blades) {
    const Vec3 span = blades.EndPosition - blades.StartPosition;
    const float half = 0.5f * math::magnitude(span);
    // A rail of no length or blades without speed have no swing to time, and both values are
    // divided by further on.
    if (half <= 0 || blades.speed <= 0) return true;
    const Vec3 dir = span / (2 * half);
    // The hub's offset from the rail's midpoint, positive toward EndPosition: on a rail from 0 to
    // 8 a hub at 6.7 gives 2.7. The rail's ends must be in the same local space as the hub's
    // position.
    const float at = glm::dot(blades.transform().localPosition() - (blades.StartPosition + span * 0.5f), dir);
    const float v = blades.speed;
    // OnTheMove being false is taken as travel toward EndPosition, the positive side.
    return swingFree(at, !blades.OnTheMove, half, kBladesBand, v, v) > kPassSeconds;
}

// For a turn about a single axis that axis's quaternion part is sin(angle / 2), so 0.5 gives 60
// degrees. The clamp keeps a part rounded past 1 from turning into NaN.
float swingAngle(float quaternionPart) { return 2 * std::asin(std::clamp(quaternionPart, -1.0f, 1.0f)) * kDegrees; }

bool hammerClear(const Obstacle_Hammer_Water& hammer) {
    // A hammer marked isCircle is not timed, as the forecast below fits only a swing that turns
    // back.
    if (!hammer._rigidbody || hammer.isCircle) return true;
    const float at = swingAngle(hammer._rigidbody->rotation().z);
    const float end = swingAngle(Obstacle_Hammer_Water::reverseAt);
    // The leg under way is timed at Speed * addSpeed, the leg after the turn at Speed * 2.
    return swingFree(at, hammer.left, end, kSwingBand, hammer.Speed * hammer.addSpeed, hammer.Speed * 2) >
           kPassSwingSeconds;
}

bool bolaClear(const Obstacle_Bola_Water& bola) {
    if (!bola._rigidbody) return true;
    const float at = swingAngle(bola._rigidbody->rotation().z);
    // Unlike the hammer's, both legs of this swing are timed at one speed.
    const float speed = bola.Speed * bola.addSpeedGame;
    return swingFree(at, bola.left, swingAngle(bola.angle), kSwingBand, speed, speed) > kPassSwingSeconds;
}

bool flapClear(const Obstacle_Curve_Water& flap) {
    // A flap without a body or speed counts as blocked, where the blades in the same state count
    // as clear.
    if (!flap._rigidbody || flap.Speed <= 0) return false;
    const float at = std::abs(swingAngle(flap._rigidbody->rotation().x));
    if (at < kFlapClear) return false;
    const float end = swingAngle(flap.angle);
    const bool resting = flap.latencyTime > 0;
    // `left` is matched with the sign of the angle: when they agree, the flap is still on its way
    // out.
    const bool outward = flap.left == (swingAngle(flap._rigidbody->rotation().x) > 0);
    // The time to fall from here to the 40 degree edge; what comes before that fall is added
    // below. At 50 degrees and 40 degrees a second it is 0.25 s. If the flap is still going out to
    // 90, with a Latency of 0.5, another 2 + 0.5 s make 2.75 s, enough to pass; on the way in,
    // 0.25 s is not.
    float free = (at - kFlapClear) / flap.Speed;
    if (resting)
        free += flap.latencyTime;
    else if (outward)
        free += 2 * (end - at) / flap.Speed + flap.Latency;
    return free > kPassSeconds;
}

bool blowerClear(const Obstacle_HairDryer_Water& blower) {
    if (blower.isGoUp) return true;
    // During isCD the time left must exceed the pass: 2.5 s is clear, 1.2 s is not. A timer at
    // zero or below also counts as clear.
    return blower.isCD && (blower.time_interval_cur <= 0 || blower.time_interval_cur > kPassBlowerSeconds);
}

} // namespace

GameRootCtrl_Water* WaterBotLevel::root() const {
    engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->getComponent<GameRootCtrl_Water>() : nullptr;
}

const char* WaterBotLevel::pattern() const { return GameMode::Water; }

// The null tests come before the lookups that depend on them, so this can be called at any stage
// of loading.
bool WaterBotLevel::ready() const {
    const GameRootCtrl_Water* r = root();
    return r && r->_curLevel && r->_endObj && r->_playerBall && r->CameraRoot && r->_camera && ballBody() &&
           controllerOf(r->_playerBall);
}

engine::GameObject* WaterBotLevel::level() const {
    GameRootCtrl_Water* r = root();
    return r ? r->_curLevel.get() : nullptr;
}

engine::Transform* WaterBotLevel::ball() const {
    GameRootCtrl_Water* r = root();
    return r ? r->_playerBall : nullptr;
}

engine::Rigidbody* WaterBotLevel::ballBody() const {
    engine::Transform* b = ball();
    return b ? b->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

float WaterBotLevel::ballRadius() const {
    engine::Transform* b = ball();
    const auto* sphere = b ? b->gameObject().getComponent<engine::SphereCollider>() : nullptr;
    return sphere ? sphere->radius() : 0.35f;
}

engine::Transform* WaterBotLevel::cameraRoot() const {
    GameRootCtrl_Water* r = root();
    return r ? r->CameraRoot : nullptr;
}

engine::Transform* WaterBotLevel::camera() const {
    GameRootCtrl_Water* r = root();
    return r ? r->_camera : nullptr;
}

engine::Vec3 WaterBotLevel::goal() const {
    GameRootCtrl_Water* r = root();
    // The origin stands for "no goal yet"; ready() tells the two apart.
    if (!r || !r->_endObj) return Vec3(0.0f);
    // The middle of the boat's deck, at the height of the ball's centre.
    return r->_endObj->position() + r->_endObj->up() * ballRadius();
}

// A staged death or a change of size holds the run, but it goes on.
bool WaterBotLevel::running() const {
    const GameRootCtrl_Water* r = root();
    const engine::Rigidbody* body = ballBody();
    // A kinematic ball counts as running by itself, even when isGame is false and nothing is being
    // staged.
    return Common_Water::Instance().isGame || (r && r->staging()) || (body && body->isKinematic());
}

BotLevel::Steering WaterBotLevel::steering() const {
    const BallController_Water* c = controllerOf(ball());
    if (!c) return {};
    // running() can hold while isGame is false, so the sprint flag is masked here and reads false
    // through such a pause.
    return {c->SprintBool && Common_Water::Instance().isGame, c->isGround, c->initial_torque, c->forceScale};
}

// The ball takes 0.6 of a sideways axis (clamped at 10 first) and half of a
// forward axis unless it leads the sideways one.
engine::Vec2 WaterBotLevel::groundAxes(engine::Vec2 wanted) const {
    // A wanted 3 becomes an axis of 5; from 6 on the axis stays at its limit of 10.
    const float x = std::clamp(wanted.x / 0.6f, -10.0f, 10.0f);
    // Wanted (1, 4) keeps 4, as forward leads; (3, 2) gives 4, and a backward -3 gives -6. The
    // comparison is signed, so a wanted x to the negative side never takes the lead from a forward
    // y.
    const float y = wanted.y > 0 && wanted.x < wanted.y ? wanted.y : 2 * wanted.y;
    return {x, std::clamp(y, -15.0f, 15.0f)};
}

// The first component that matches decides. A marker with no piece, or with a piece of some other
// kind, is clear; `atEnd` matters to platforms alone.
bool WaterBotLevel::clearToGo(const BotPath::Point& marker, bool atEnd) const {
    engine::GameObject* piece = marker.target.get();
    if (!piece) return true;
    if (const auto* blades = piece->getComponent<Obstacle_Blades_Water>()) return bladesClear(*blades);
    if (const auto* hammer = piece->getComponent<Obstacle_Hammer_Water>()) return hammerClear(*hammer);
    if (const auto* bola = piece->getComponent<Obstacle_Bola_Water>()) return bolaClear(*bola);
    if (const auto* flap = piece->getComponent<Obstacle_Curve_Water>()) return flapClear(*flap);
    if (const auto* blower = piece->getComponent<Obstacle_HairDryer_Water>()) return blowerClear(*blower);
    if (const auto* platform = piece->getComponent<MovingPlatform_Water>()) return bot::platformReady(*platform, platform->transform().position(), atEnd);
    return true;
}

int WaterBotLevel::passCount() const { return PlayerDataMgr::Instance().Gamepass_water; }

// Changes the shared record in place and leaves saving to others.
void WaterBotLevel::setPassCount(int pass) const { PlayerDataMgr::Instance().Gamepass_water = pass; }

void WaterBotLevel::setLives(int lives) const { PlayerDataMgr::Instance().Hp_water = lives; }

int WaterBotLevel::levelCount() const { return Common_Water::Instance().maxLevelNum; }
