/*
 * Draws from the tween manager's generator; from must not be greater than to.
 */
#include "ui/PanelRandom.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

int randomInt(int from, int to) {
    std::uniform_int_distribution<int> pick(from, to);
    return pick(engine::Engine::current().subsystem<engine::TweenManager>().random());
}
