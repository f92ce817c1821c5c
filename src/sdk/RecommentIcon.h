#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The cross-promotion icon: its body wobbles in bursts of six swings, then
// rests for five seconds; its buttons close it or go to the promoted game.
class RecommentIcon : public engine::Component {
public:
    std::string gameId;
    std::string gameTitle;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::Text> txtTitle;
    float ra_speed = 2;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    // The name is the clicked element's: "BtnClose", "BtnDownLoad", "BtnHideDownLoad".
    void OnBtnClickListener(const std::string& buttonName);

    float tilt() const { return dir.z; }
    bool rotating() const { return isRotate; }

private:
    engine::Vec3 dir{0};
    int dirZ = 0; // 0 swinging down, 1 up
    int maxRotate = 3;
    int count = 0;
    bool isRotate = true;
    int restTimer_ = 0;
};
