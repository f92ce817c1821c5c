#include "objects/TipsNotice.h"

#include "core/AttachByName.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"

engine::GameObject* TipsNotice::Show() {
    const auto& panels = LoadMgr::Instance().game_UIPanel;
    engine::GameObject* parent = engine::scene().find("UIPanel");
    if (!panels || !panels->TipsUIPanel || !parent) return nullptr;
    engine::GameObject* notice = engine::instantiate(panels->TipsUIPanel, &parent->transform());
    attachByName(*notice, "TipsUIPanel");
    return notice;
}
