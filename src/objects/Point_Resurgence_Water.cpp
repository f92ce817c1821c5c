/*
 * Moves the respawn pose to this point on the ball's first pass; _isEat is set even when no
 * controller is attached, so later passes do nothing.
 */
#include "objects/Point_Resurgence_Water.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "level/BallStartPose.h"

void Point_Resurgence_Water::onTriggerEnter(engine::Collider& other) {
    if (_isEat || !other.gameObject().compareTag("Player")) return;
    _isEat = true;
    if (BallStartPose* ctrl = _gameRootCtrl.get()) {
        ctrl->_ballStartPos = transform().position() + engine::Vec3(0, 0.5f, 0);
        ctrl->_ballStartRot = transform().localEulerAngles();
    }
}
