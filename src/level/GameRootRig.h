#pragma once

#include <memory>
#include <vector>

#include "core/Game_SkyBox.h"
#include "core/Game_UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "level/BallStartPose.h"

namespace engine {
class Rigidbody;
class Template;
} // namespace engine

// What the Sky and Pixel level controllers do alike around the player rig
// of their game root: find the rig, put ball and camera at the start pose,
// film the ball while the menu shows, spin the previews, report progress,
// play the win effect and place the checkpoints.
class GameRootRig : public BallStartPose {
public:
    engine::Transform* CameraRoot = nullptr;
    engine::Transform* _camera = nullptr;
    engine::Transform* _levelRoot = nullptr;
    engine::Transform* _playerRoot = nullptr;
    engine::Transform* _playerBall = nullptr;
    engine::Ref<engine::GameObject> _followBall;
    engine::Transform* _deadCollider = nullptr;
    engine::Ref<engine::GameObject> _curLevel;
    engine::Transform* _startObj = nullptr;
    engine::Transform* _endObj = nullptr;
    engine::Transform* _Camerapoint = nullptr;
    engine::Ref<engine::GameObject> Particle_Win;
    bool isUpdateSky = false;
    bool isUpdateBall = false;
    bool isCameraIdle = false;

    static constexpr engine::Vec3 cameraStartRot{0, 0, 0};
    static constexpr engine::Vec3 cameraSkyBoxPos{0, 8, -16};
    static constexpr engine::Vec3 cameraBallRot{0, 70, 0};

    // Puts the physical ball on the goal point (the debug skip).
    void skipToEnd();

protected:
    // The camera's local position at rest behind the ball.
    virtual engine::Vec3 restingCameraPos() const = 0;

    // Gravity, and the rig's parts by name.
    void findRig();
    // "Ball" under the player root: the holder of the visual ball.
    engine::Transform* ballHolder() const;
    engine::Rigidbody* ballBody() const;
    void resetBallPos();
    void resetCameraPos();
    // While the menu shows: the rig drifts onto the ball, then bobs.
    void idleCamera(float dt);
    void reportProgress();
    // The effect's first child moved to `at` and its emitter played.
    void playWinEffect(engine::Vec3 at);
    // A checkpoint of type T under every anchor of the level's "ResetRoot",
    // each showing a copy of `skin`.
    template <class T>
    void placeCheckpoints(const std::shared_ptr<const engine::Template>& point,
                          const std::shared_ptr<const engine::Template>& skin);
    // Replaces the visual ball's model with `skin`, made under "Ball".
    void swapSkin(const std::shared_ptr<const engine::Template>& skin);
    // The shop previews: the camera swings round to the ball, or up to the sky.
    void openBallPreview();
    void openSkyPreview();

    // Entry i of a sky-box list becomes the scene's sky; nothing for an
    // index the list does not hold.
    static void applySkyBox(decltype(&Game_SkyBox::Game_SkyBoxlist_Sky) list, int i);
    // False when the catalog has no such panel, or there is no parent to
    // open it under.
    static bool openPanel(std::shared_ptr<const engine::Template> Game_UIPanel::*panel, const char* parentName,
                          const char* behaviour);

private:
    void startIdleShake();
    // The checkpoint object under `anchor`, with its copy of `skin` in `shown`.
    engine::GameObject* placeCheckpoint(engine::Transform& anchor,
                                        const std::shared_ptr<const engine::Template>& point,
                                        const std::shared_ptr<const engine::Template>& skin,
                                        engine::Ref<engine::GameObject>& shown);
};

template <class T>
void GameRootRig::placeCheckpoints(const std::shared_ptr<const engine::Template>& point,
                                   const std::shared_ptr<const engine::Template>& skin) {
    engine::Transform* anchors = _curLevel ? _curLevel->transform().find("ResetRoot") : nullptr;
    if (!anchors) return;
    for (engine::Transform* anchor : std::vector(anchors->children())) {
        engine::Ref<engine::GameObject> shown;
        engine::GameObject* made = placeCheckpoint(*anchor, point, skin, shown);
        if (!made) continue;
        auto* checkpoint = made->addComponent<T>();
        checkpoint->_gameRootCtrl = this;
        checkpoint->_ball = shown;
    }
}
