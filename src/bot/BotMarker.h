#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ComponentRegistry;
}

// A point of the line the autoplay bot follows through a level. The level
// generator leaves these under "BotPath"; no game code reads them.
//
// action: "roll" (steer through the marker at `speed`), "jump" (arrive at
// speed and hold straight), "sprint" (let the tube take the ball),
// "waitPlatform" / "ridePlatform" (time a moving platform), "waitHammer"
// (wait for a sweeping arm to clear the line). target: the object the
// action watches, if any.
class BotMarker : public engine::Component {
public:
    std::string action = "roll";
    float speed = 10;
    engine::Ref<engine::GameObject> target;
};

void registerBotTypes(engine::ComponentRegistry& registry);
