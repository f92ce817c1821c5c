#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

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

// Holds references to objects of its own instance.
struct TestLinker : engine::Component {
    engine::GameObject* target = nullptr;
    engine::Transform* pivot = nullptr;
    TestMover* mover = nullptr;
    engine::Ref<engine::GameObject> self;
    engine::Ref<TestProbe> probe;
    std::vector<engine::GameObject*> list;
    bool targetInAwake = false;
    std::string moverLabelInAwake;
    void awake() override {
        targetInAwake = target != nullptr;
        if (mover) moverLabelInAwake = mover->label;
    }
};

enum class TestMode { Slow = 0, Fast = 5 };

// A resource type with its own loader, as audio clips or fonts have.
struct TestNote {
    std::string words;
};

// One field of every kind a template can set.
struct TestAllFields : engine::Component {
    bool flag = false;
    int count = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    engine::Vec2 size{0};
    engine::Vec3 axis{0};
    engine::Vec4 tint{0};
    engine::Vec4 shade{0};
    engine::Quat turn{1, 0, 0, 0};
    std::vector<float> weights;
    std::vector<std::string> names;
    TestMode mode = TestMode::Slow;
    TestMode fallbackMode = TestMode::Fast;
    std::shared_ptr<engine::Texture> picture;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Template> spawn;
    std::shared_ptr<TestNote> note;
    std::shared_ptr<engine::Texture> none = std::make_shared<engine::Texture>(1, 1);
    void setPower(float value) { power = value * 2; }
    float power = 0;
};

// A catalog data asset.
struct TestCatalog {
    std::vector<std::shared_ptr<engine::Template>> balls;
    std::shared_ptr<engine::Template> big;
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    std::shared_ptr<engine::TextAsset> config;
    engine::GameObject* owner = nullptr; // no instance to point into: always refused
};

struct TestOtherCatalog {
    std::shared_ptr<engine::Template> big;
};

// Registers the test types with the shared registry and Resources (idempotent).
void registerTestComponents();

} // namespace assets_test
