#include "ui/PanelShelf.h"

#include <algorithm>

#include "core/LoadMgr.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalker.h"

namespace {

// Parts (objects, components, their fields) built per frame: a panel of a
// few hundred parts is made in about ten frames of play, each about a
// tenth of a play frame's work.
constexpr std::size_t kPartsPerFrame = 24;
// Glyphs put into their atlases per frame (the rasterising is done on the
// workers): copying a picture in is cheap, starting a new page of the atlas
// about half a play frame's work.
constexpr int kGlyphsPerFrame = 4;
// The panels write numbers into their texts as they open (the level, the
// coins, the reward), so the digits are made at each text's size too.
constexpr std::u32string_view kDigits = U"0123456789";

} // namespace

void PanelShelf::expect(std::initializer_list<Wanted> panels) {
    std::erase_if(slots_, [&](const Slot& slot) {
        return std::none_of(panels.begin(), panels.end(),
                            [&](const Wanted& wanted) { return wanted.panel == slot.wanted.panel; });
    });
    for (const Wanted& wanted : panels)
        if (!holds(wanted.panel)) slots_.push_back(Slot{wanted, nullptr, Stage::Build, {}});
}

std::unique_ptr<engine::PreparedInstance> PanelShelf::take(PanelTemplate panel,
                                                           const std::shared_ptr<const engine::Template>& source) {
    auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.wanted.panel == panel; });
    if (slot == slots_.end()) return nullptr;
    std::unique_ptr<engine::PreparedInstance> copy = std::move(slot->copy);
    slots_.erase(slot);
    if (copy && copy->source() != source) return nullptr;
    return copy;
}

bool PanelShelf::holds(PanelTemplate panel) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.wanted.panel == panel; });
}

bool PanelShelf::isReady(PanelTemplate panel) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.wanted.panel == panel && s.stage == Stage::Ready; });
}

engine::GameObject* PanelShelf::heldCopy(PanelTemplate panel) const {
    for (const Slot& s : slots_)
        if (s.wanted.panel == panel) return s.copy ? s.copy->root() : nullptr;
    return nullptr;
}

void PanelShelf::update(float) {
    for (Slot& slot : slots_)
        if (advance(slot)) return;
}

bool PanelShelf::advance(Slot& slot) {
    switch (slot.stage) {
    case Stage::Build: {
        if (!slot.copy) {
            const auto& panels = LoadMgr::Instance().game_UIPanel;
            if (!panels || !((*panels).*slot.wanted.panel)) return false;
            slot.copy = std::make_unique<engine::PreparedInstance>((*panels).*slot.wanted.panel);
        }
        if (slot.copy->build(kPartsPerFrame)) slot.stage = Stage::Upload;
        return true;
    }
    case Stage::Upload:
        if (auto* renderer = engine::Engine::current().findSubsystem<engine::Renderer>())
            if (slot.copy->root()) renderer->uploadAhead(*slot.copy->root());
        slot.stage = Stage::AskGlyphs;
        return true;
    case Stage::AskGlyphs:
        askGlyphs(slot);
        slot.stage = Stage::PlaceGlyphs;
        return true;
    case Stage::PlaceGlyphs:
        if (slot.glyphs.place(kGlyphsPerFrame)) slot.stage = Stage::Ready;
        return true;
    case Stage::Ready:
        return false;
    }
    return false;
}

void PanelShelf::askGlyphs(Slot& slot) {
    engine::GameObject* root = slot.copy ? slot.copy->root() : nullptr;
    engine::GameObject* parent = engine::scene().find(slot.wanted.parentName);
    engine::UiNode under;
    if (!root || !parent || !engine::RectTransform::placementOf(*parent, engine::Canvas::screenSize(), under.placement))
        return;
    under.object = parent;
    engine::UiWalker::walkUnder(under, *root, [&](const engine::UiNode& node) {
        node.object->forEachComponent<engine::Text>([&](const engine::Text* text) {
            slot.glyphs.add(*text, node.placement.rect, node.placement.toScreen.pixelsPerUnit(), kDigits);
        });
    });
}
