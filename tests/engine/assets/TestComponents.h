#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace assets_test {

// Remembers what its fields held when awake ran.
struct TestMover : engine::Component {
    float speed = 0;
    int laps = 0;
    std::string label;
    float speedInAwake = -1;
    std::string labelInAwake;
    int awakeCount = 0;
    void awake() override {
        ++awakeCount;
        speedInAwake = speed;
        labelInAwake = label;
    }
};

// Counts its hooks.
struct TestProbe : engine::Component {
    int awakeCount = 0;
    int enableCount = 0;
    void awake() override { ++awakeCount; }
    void onEnable() override { ++enableCount; }
};

// Registers the test components with the shared registry (idempotent).
void registerTestComponents();

} // namespace assets_test
