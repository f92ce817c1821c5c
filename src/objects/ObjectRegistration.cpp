/*
 * Tells the component registry which component types exist, under which string names, and which of
 * their members are exposed by name. registerObjectComponents() is the entry point and does the
 * work in one pass over the registry it is given. Several families of types with the same member
 * names go through small templates, while the others are listed by hand. Calls to field() are
 * chained on the result of add<T>(), so each string sits beside the member pointer it is bound to.
 * Types added without field() calls are registered by name only.
 */
#include "objects/ObjectRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "level/BallStartPose.h"
#include "objects/BallController.h"
#include "objects/BallController_PixelBall.h"
#include "objects/BallSizeChange_Water.h"
#include "objects/Coin.h"
#include "objects/Coin_PixelBall.h"
#include "objects/Cylinder.h"
#include "objects/Cylinder_PixelBall.h"
#include "objects/Hammer.h"
#include "objects/Hammer_PixelBall.h"
#include "objects/Key.h"
#include "objects/Key_PixelBall.h"
#include "objects/MovingPlatform.h"
#include "objects/MovingPlatform_PixelBall.h"
#include "objects/Obj_Box.h"
#include "objects/Obj_QiaoQiaoBan.h"
#include "objects/Obj_QiaoQiaoBan_PixelBall.h"
#include "objects/Obj_Spring.h"
#include "objects/Obj_Spring_PixelBall.h"
#include "objects/Obj_UpdateBall_Water.h"
#include "objects/Obstacle_QiaoQiaoBan.h"
#include "objects/Point_Resurgence_Water.h"
#include "objects/Prop_BoxOrBall_PixelBall.h"
#include "objects/Prop_Coin_Water.h"
#include "objects/ResetBall.h"
#include "objects/ResetBall_PixelBall.h"
#include "objects/StartStop.h"
#include "objects/StartStop_PixelBall.h"
#include "objects/addPlayerMass.h"
#include "objects/cutPlayerMass.h"
#include "objects/getshader.h"
#include "objects/BallController_Water.h"
#include "objects/MovingPlatform_Water.h"
#include "objects/Obstacke_Unset_Water.h"
#include "objects/Obstacle_Blades_Water.h"
#include "objects/Obstacle_Bola_Water.h"
#include "objects/Obstacle_Curve_Water.h"
#include "objects/Obstacle_HairDryer_Water.h"
#include "objects/Obstacle_Hammer_Water.h"
#include "objects/Obstacle_QiaoQiaoBan_Water.h"
#include "objects/Obstacle_Shark_Water.h"
#include "objects/Obstacle_Torus_Water.h"
#include "objects/StartStop_Water.h"

namespace {

// Works for a T that has these four members, declared or inherited; a type lacking one fails to
// compile when the template is instantiated.
template <class T> void registerCoin(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name)
        .field("isEat", &T::isEat)
        .field("body", &T::body)
        .field("target", &T::target)
        .field("speed", &T::speed);
}

// The coin list plus circle. Key_PixelBall declares none of these members itself, but &T::isEat
// still resolves because lookup through T also searches its base classes.
template <class T> void registerKey(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name)
        .field("isEat", &T::isEat)
        .field("body", &T::body)
        .field("circle", &T::circle)
        .field("target", &T::target)
        .field("speed", &T::speed);
}

// The strings keep the leading underscores, so each one matches its member's exact spelling.
template <class T> void registerCheckpoint(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name)
        .field("_gameRootCtrl", &T::_gameRootCtrl)
        .field("_ball", &T::_ball)
        .field("speed", &T::speed)
        .field("isGet", &T::isGet);
}

// StartPosition and _StopTime are not exposed; start() overwrites both, so a supplied value would
// not survive. If OnTheMove is supplied as true, the platform already stands at its target, so
// after the first wait one step flips the flag and a second wait follows.
template <class T> void registerPlatform(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name)
        .field("speed", &T::speed)
        .field("stopTime", &T::stopTime)
        .field("EndPosition", &T::EndPosition)
        .field("OnTheMove", &T::OnTheMove);
}

// body and startRotaNum are not exposed, as start() finds them from the first child. left picks
// the first direction: true lowers the X angle, false raises it.
template <class T> void registerSeesaw(engine::ComponentRegistry& registry, const char* name) {
    registry.add<T>(name).field("Speed", &T::Speed).field("MaxRota", &T::MaxRota).field("left", &T::left);
}

} // namespace

// Each string equals its class name but does not follow a C++ rename, so renaming a class while
// keeping its string preserves the name it is registered under.
void registerObjectComponents(engine::ComponentRegistry& registry) {
    registry.add<BallController>("BallController")
        .field("forceScale", &BallController::forceScale)
        .field("cameraRotaSpeed", &BallController::cameraRotaSpeed)
        .field("maxAngular", &BallController::maxAngular)
        .field("initial_torque", &BallController::initial_torque)
        .field("isGround", &BallController::isGround)
        .field("hitVelocity", &BallController::hitVelocity)
        .field("rotSpeed", &BallController::rotSpeed)
        .field("_followBall", &BallController::_followBall)
        .field("_cameraRoot", &BallController::_cameraRoot)
        .field("isEditorInput", &BallController::isEditorInput);
    // Repeats the ten names of BallController. The lists are separate, so a field added to one
    // does not reach the other.
    registry.add<BallController_PixelBall>("BallController_PixelBall")
        .field("forceScale", &BallController_PixelBall::forceScale)
        .field("cameraRotaSpeed", &BallController_PixelBall::cameraRotaSpeed)
        .field("maxAngular", &BallController_PixelBall::maxAngular)
        .field("initial_torque", &BallController_PixelBall::initial_torque)
        .field("isGround", &BallController_PixelBall::isGround)
        .field("hitVelocity", &BallController_PixelBall::hitVelocity)
        .field("rotSpeed", &BallController_PixelBall::rotSpeed)
        .field("_followBall", &BallController_PixelBall::_followBall)
        .field("_cameraRoot", &BallController_PixelBall::_cameraRoot)
        .field("isEditorInput", &BallController_PixelBall::isEditorInput);

    registry.add<getshader>("getshader").field("v", &getshader::v);

    // The template argument must be written out: T does not appear in the function's parameters,
    // so the compiler cannot deduce it.
    registerCoin<Coin>(registry, "Coin");
    registerCoin<Coin_PixelBall>(registry, "Coin_PixelBall");
    registerCoin<Prop_Coin_Water>(registry, "Prop_Coin_Water");
    registerKey<Key>(registry, "Key");
    registerKey<Key_PixelBall>(registry, "Key_PixelBall");
    registerCheckpoint<ResetBall>(registry, "ResetBall");
    registerCheckpoint<ResetBall_PixelBall>(registry, "ResetBall_PixelBall");
    // _ball, _ballController and _effect are exposed although the pickup assigns them while
    // running. updateBall() replaces _effect on every call, but replaces a supplied _ball only
    // when it finds a model for ballType.
    registry.add<Obj_UpdateBall_Water>("Obj_UpdateBall_Water")
        .field("ballType", &Obj_UpdateBall_Water::ballType)
        .field("speed", &Obj_UpdateBall_Water::speed)
        .field("_isEat", &Obj_UpdateBall_Water::_isEat)
        .field("_ball", &Obj_UpdateBall_Water::_ball)
        .field("_ballController", &Obj_UpdateBall_Water::_ballController)
        .field("_effect", &Obj_UpdateBall_Water::_effect);
    registry.add<Point_Resurgence_Water>("Point_Resurgence_Water")
        .field("_isEat", &Point_Resurgence_Water::_isEat)
        .field("_gameRootCtrl", &Point_Resurgence_Water::_gameRootCtrl);

    registry.add<Hammer>("Hammer")
        .field("isCircle", &Hammer::isCircle)
        .field("Speed", &Hammer::Speed)
        .field("MaxRota", &Hammer::MaxRota)
        .field("left", &Hammer::left);
    // Lists three of the four names registered for Hammer. MaxRota is not exposed here, so one
    // shared helper would not give both types the same result as now.
    registry.add<Hammer_PixelBall>("Hammer_PixelBall")
        .field("isCircle", &Hammer_PixelBall::isCircle)
        .field("Speed", &Hammer_PixelBall::Speed)
        .field("left", &Hammer_PixelBall::left);
    registry.add<Cylinder>("Cylinder").field("speed", &Cylinder::speed);
    registry.add<Cylinder_PixelBall>("Cylinder_PixelBall").field("speed", &Cylinder_PixelBall::speed);
    // The two types read EndPosition in different spaces, local for the first and world for the
    // second. Under an unrotated, unscaled parent at (10, 0, 0), a value of (1, 0, 0) means world
    // (11, 0, 0) for the first and (1, 0, 0) for the second.
    registerPlatform<MovingPlatform>(registry, "MovingPlatform");
    registerPlatform<MovingPlatform_PixelBall>(registry, "MovingPlatform_PixelBall");
    registerSeesaw<Obj_QiaoQiaoBan>(registry, "Obj_QiaoQiaoBan");
    // Speed, MaxRota and left are inherited here, so &T::Speed has the type of a pointer to a
    // member of Obj_QiaoQiaoBan. field() therefore has to accept member pointers of a base class.
    registerSeesaw<Obj_QiaoQiaoBan_PixelBall>(registry, "Obj_QiaoQiaoBan_PixelBall");
    // angle is a quaternion component, not degrees: the default 0.2 is the sine of half the tilt,
    // about 23 degrees in all. latencyTime is not exposed, since start() loads it from Latency.
    registry.add<Obstacle_QiaoQiaoBan>("Obstacle_QiaoQiaoBan")
        .field("angle", &Obstacle_QiaoQiaoBan::angle)
        .field("Speed", &Obstacle_QiaoQiaoBan::Speed)
        .field("Latency", &Obstacle_QiaoQiaoBan::Latency)
        .field("left", &Obstacle_QiaoQiaoBan::left);
    // _rigidbody is not exposed because it is taken from whichever player collider enters the
    // trigger.
    registry.add<Obj_Spring>("Obj_Spring").field("addForce", &Obj_Spring::addForce);
    registry.add<Obj_Spring_PixelBall>("Obj_Spring_PixelBall")
        .field("addForce", &Obj_Spring_PixelBall::addForce);
    // Obj_Box has no data members, so its name is all there is to register.
    registry.add<Obj_Box>("Obj_Box");
    registry.add<Prop_BoxOrBall_PixelBall>("Prop_BoxOrBall_PixelBall");
    registry.add<addPlayerMass>("addPlayerMass");
    registry.add<cutPlayerMass>("cutPlayerMass");
    registry.add<StartStop>("StartStop");
    registry.add<StartStop_PixelBall>("StartStop_PixelBall");

    // Nine of the ten names used for BallController; rotSpeed is not among them.
    registry.add<BallController_Water>("BallController_Water")
        .field("forceScale", &BallController_Water::forceScale)
        .field("cameraRotaSpeed", &BallController_Water::cameraRotaSpeed)
        .field("maxAngular", &BallController_Water::maxAngular)
        .field("initial_torque", &BallController_Water::initial_torque)
        .field("isGround", &BallController_Water::isGround)
        .field("hitVelocity", &BallController_Water::hitVelocity)
        .field("_followBall", &BallController_Water::_followBall)
        .field("_cameraRoot", &BallController_Water::_cameraRoot)
        .field("isEditorInput", &BallController_Water::isEditorInput);
    // awake() reads this value to choose the collider, so it has to be set before awake() runs.
    registry.add<Obstacke_Unset_Water>("Obstacke_Unset_Water")
        .field("Obstacke_Type", &Obstacke_Unset_Water::Obstacke_Type);
    // The four platform names plus left, which picks the first spin direction.
    registry.add<Obstacle_Blades_Water>("Obstacle_Blades_Water")
        .field("speed", &Obstacle_Blades_Water::speed)
        .field("stopTime", &Obstacle_Blades_Water::stopTime)
        .field("EndPosition", &Obstacle_Blades_Water::EndPosition)
        .field("OnTheMove", &Obstacle_Blades_Water::OnTheMove)
        .field("left", &Obstacle_Blades_Water::left);
    // addSpeed is only the starting boost. The value that decays is addSpeedGame, which start()
    // copies from it.
    registry.add<Obstacle_Bola_Water>("Obstacle_Bola_Water")
        .field("angle", &Obstacle_Bola_Water::angle)
        .field("Speed", &Obstacle_Bola_Water::Speed)
        .field("addSpeed", &Obstacle_Bola_Water::addSpeed)
        .field("left", &Obstacle_Bola_Water::left);
    // angle is not listed, so the 0.5 set by the constructor cannot be changed by name, unlike in
    // Obstacle_QiaoQiaoBan_Water.
    registry.add<Obstacle_Curve_Water>("Obstacle_Curve_Water")
        .field("Speed", &Obstacle_Curve_Water::Speed)
        .field("Latency", &Obstacle_Curve_Water::Latency)
        .field("left", &Obstacle_Curve_Water::left);
    // time_interval must be set before awake(), which copies it into the running countdown. isCD
    // is not exposed, as awake() sets it to true.
    registry.add<Obstacle_HairDryer_Water>("Obstacle_HairDryer_Water")
        .field("speed", &Obstacle_HairDryer_Water::speed)
        .field("isGoUp", &Obstacle_HairDryer_Water::isGoUp)
        .field("time_interval", &Obstacle_HairDryer_Water::time_interval)
        .field("time_length", &Obstacle_HairDryer_Water::time_length);
    // No angle is listed because the swing limit is the constant reverseAt, and addSpeed is left
    // out because start() sets it to 2.
    registry.add<Obstacle_Hammer_Water>("Obstacle_Hammer_Water")
        .field("isCircle", &Obstacle_Hammer_Water::isCircle)
        .field("Speed", &Obstacle_Hammer_Water::Speed)
        .field("left", &Obstacle_Hammer_Water::left);
    registry.add<Obstacle_QiaoQiaoBan_Water>("Obstacle_QiaoQiaoBan_Water")
        .field("angle", &Obstacle_QiaoQiaoBan_Water::angle)
        .field("Speed", &Obstacle_QiaoQiaoBan_Water::Speed)
        .field("Latency", &Obstacle_QiaoQiaoBan_Water::Latency)
        .field("left", &Obstacle_QiaoQiaoBan_Water::left);
    registry.add<Obstacle_Shark_Water>("Obstacle_Shark_Water");
    registry.add<Obstacle_Torus_Water>("Obstacle_Torus_Water").field("speed", &Obstacle_Torus_Water::speed);
    // Takes its behaviour from MovingPlatform_PixelBall, so EndPosition is in world space here
    // too.
    registerPlatform<MovingPlatform_Water>(registry, "MovingPlatform_Water");
    registry.add<StartStop_Water>("StartStop_Water");
}
