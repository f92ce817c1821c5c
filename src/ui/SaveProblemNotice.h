#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Tells the player, over everything at the top of the screen, that this
// run's progress cannot be saved and why, for the first seconds of play.
// The program adds it to the canvas (its strip goes under the canvas) when
// the save is read-only or closed.
class SaveProblemNotice : public engine::Component {
public:
    std::string why;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Ref<engine::GameObject> strip_;
    double shownAt_ = 0;
};
