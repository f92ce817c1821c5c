#pragma once

#include <memory>
#include <string_view>

#include "core/Game_UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

using PanelTemplate = std::shared_ptr<const engine::Template> Game_UIPanel::*;

// Instantiates a panel of the catalog under the scene object parentName and
// attaches the behaviour registered as behaviourName. Null when the catalog,
// the template or the parent is missing. A copy made ahead (PanelShelf) is
// taken when there is one, and the panels that may follow this one are
// asked for.
engine::GameObject* openPanel(PanelTemplate panel, std::string_view parentName,
                              std::string_view behaviourName);

// The same, returning the attached behaviour (null when it is not a T, for
// instance while its type is not registered).
template <class T>
T* openPanelAs(PanelTemplate panel, std::string_view parentName, std::string_view behaviourName) {
    engine::GameObject* opened = openPanel(panel, parentName, behaviourName);
    return opened ? opened->getComponent<T>() : nullptr;
}

// The first active object named name below panel, depth first. Panels look
// their named parts up here rather than in the whole scene, so another
// panel's element of the same name is never taken for their own.
engine::Transform* findInPanel(const engine::Transform& panel, std::string_view name);

// A UI point for the flying coins: the element's parent's local position
// plus the element's own, as (x, y).
engine::Vec2 uiPointOf(const engine::Transform& element);
