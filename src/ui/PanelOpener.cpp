#include "ui/PanelOpener.h"

#include "core/AttachByName.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

engine::GameObject* openPanel(PanelTemplate panel, std::string_view parentName,
                              std::string_view behaviourName) {
    const auto& panels = LoadMgr::Instance().game_UIPanel;
    engine::GameObject* parent = engine::scene().find(parentName);
    if (!panels || !((*panels).*panel) || !parent) return nullptr;
    engine::GameObject* opened = engine::instantiate((*panels).*panel, &parent->transform());
    if (opened) attachByName(*opened, behaviourName);
    return opened;
}

engine::Transform* findInPanel(const engine::Transform& panel, std::string_view name) {
    for (engine::Transform* child : panel.children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = findInPanel(*child, name)) return found;
    }
    return nullptr;
}

engine::Vec2 uiPointOf(const engine::Transform& element) {
    engine::Vec3 point = element.localPosition();
    if (const engine::Transform* parent = element.parent()) point += parent->localPosition();
    return {point.x, point.y};
}
