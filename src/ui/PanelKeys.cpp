#include "ui/PanelKeys.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiWalker.h"

namespace {

using engine::Vec2;

constexpr std::string_view kBackButtons[] = {"Btn_pause", "Btn_continueGame", "Btn_Close", "Btn_close",
                                             "But_Black"};
constexpr std::string_view kMainButtons[] = {"Btn_continueGame", "Btn_VideoGet", "Btn_videoGet"};

struct Candidate {
    engine::Button* button;
    engine::UiPlacement placement;
};

// Whether a click somewhere on the button (its middle or towards a corner)
// would land on it or its label, as a player clicks whatever part of it
// shows from under a widget.
bool reachable(const Candidate& c) {
    const engine::Vec4 r = c.placement.rect;
    const Vec2 middle(r.x + r.z / 2, r.y + r.w / 2), reach(r.z * 0.3f, r.w * 0.3f);
    for (Vec2 towards : {Vec2(0, 0), Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
        auto hits =
            engine::EventSystem::current().raycastAll(c.placement.toScreen.apply(middle + towards * reach));
        if (!hits.empty() && hits.front().gameObject->transform().isChildOf(c.button->transform()))
            return true;
    }
    return false;
}

// Of the buttons with one of these names, the one drawn on top that a click
// could reach.
engine::Button* topmost(std::span<const std::string_view> names) {
    std::vector<Candidate> found; // in draw order
    for (engine::Canvas* canvas : engine::UiWalker::canvasesInDrawOrder(engine::scene()))
        engine::UiWalker::walk(*canvas, engine::Canvas::screenSize(), [&](const engine::UiNode& node) {
            if (!node.interactable || !node.blocksRaycasts) return;
            if (std::find(names.begin(), names.end(), node.object->name()) == names.end()) return;
            auto* button = node.object->getComponent<engine::Button>();
            if (!button || !button->isActiveAndEnabled() || !button->isInteractable()) return;
            found.push_back({button, node.placement});
        });
    auto top = std::find_if(found.rbegin(), found.rend(), reachable);
    return top == found.rend() ? nullptr : top->button;
}

} // namespace

void PanelKeys::update() {
    const engine::Input& input = engine::input();
    engine::Button* pressed = nullptr;
    if (input.getKeyDown(engine::key::Escape))
        pressed = topmost(kBackButtons);
    else if (input.getKeyDown(engine::key::Return))
        pressed = topmost(kMainButtons);
    if (pressed) pressed->onClick.invoke();
}
