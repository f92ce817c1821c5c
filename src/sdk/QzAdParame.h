#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Where an ad or widget goes: its location, and its place under a UI parent
// by distances from the parent's edges (a negative distance leaves that edge
// unused).
struct QzAdParame {
    int location = 0;
    bool isTimeRefresh = false;
    // None means the scene object "Canvas".
    engine::Ref<engine::GameObject> parent;
    float left = -1;
    float top = -1;
    float right = -1;
    float bottom = -1;
    float scale = 1;
    // The screen size in pixels when the record was made; told to the host.
    int winSizeWidth = 0;
    int winSizeHeight = 0;

    QzAdParame();
    QzAdParame(int location, bool isTimeRefresh);
    QzAdParame(engine::GameObject* parent, float left, float top, float right, float bottom);
    QzAdParame(engine::GameObject* parent, float left, float top, float right, float bottom, float scale);

    // "adParame: #location=1  #parent=Game_1 #left=100 ..." for log lines.
    std::string toString() const;
    // The form the Android host reads; the parent is always null there.
    nlohmann::ordered_json toJson() const;
};
