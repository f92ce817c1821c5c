#include "ui/PanelOpener.h"

#include "core/AttachByName.h"
#include "core/LoadMgr.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "ui/PanelShelf.h"

namespace {

// While the first panel shows, the ones that may open next are made ahead:
// a won run's panels while a run is played, the coins, the menu and the
// HUD while the win panel shows, and so on. A panel not listed leaves the
// shelf as it is (a notice over the HUD changes nothing of what follows).
void expectAfter(PanelTemplate opened, PanelShelf& shelf) {
    using P = Game_UIPanel;
    if (opened == &P::GameUIPanel)
        shelf.expect({{&P::GameWinUIPanel, "UIPanel"}});
    else if (opened == &P::OpenBoxUIPanel)
        shelf.expect({{&P::GameWinUIPanel, "UIPanel"},
                      {&P::CoinTweenUIPanel, "UIPanel"},
                      {&P::MainUIPanel, "UIPanel"},
                      {&P::GameUIPanel, "UIPanel"}});
    else if (opened == &P::GameWinUIPanel)
        shelf.expect({{&P::CoinTweenUIPanel, "UIPanel"}, {&P::MainUIPanel, "UIPanel"}, {&P::GameUIPanel, "UIPanel"}});
    else if (opened == &P::GameLoseUIPanel)
        shelf.expect({{&P::GameUIPanel, "UIPanel"}, {&P::MainUIPanel, "UIPanel"}});
    else if (opened == &P::MainUIPanel)
        shelf.expect({{&P::GameUIPanel, "UIPanel"}});
}

} // namespace

engine::GameObject* openPanel(PanelTemplate panel, std::string_view parentName,
                              std::string_view behaviourName) {
    const auto& panels = LoadMgr::Instance().game_UIPanel;
    engine::GameObject* parent = engine::scene().find(parentName);
    if (!panels || !((*panels).*panel) || !parent) return nullptr;
    PanelShelf& shelf = engine::Engine::current().subsystem<PanelShelf>();
    std::unique_ptr<engine::PreparedInstance> prepared = shelf.take(panel, (*panels).*panel);
    engine::GameObject* opened = prepared ? prepared->instantiate(&parent->transform())
                                          : engine::instantiate((*panels).*panel, &parent->transform());
    if (opened) attachByName(*opened, behaviourName);
    expectAfter(panel, shelf);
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
