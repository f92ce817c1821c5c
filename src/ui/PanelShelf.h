#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/GlyphsAhead.h"
#include "ui/PanelOpener.h"

namespace engine {
class Engine;
} // namespace engine

// Copies of the panels that may open next, made ahead so that opening one
// only takes it in: each is built a slice a frame outside the scene, then
// what it draws is uploaded (in a window) and the glyphs of its texts, at
// the size they will be drawn at under their parent, are rasterised on the
// background workers and put into their atlases a few a frame. One copy is
// worked on per frame, in the order they were asked for.
class PanelShelf : public engine::Subsystem {
public:
    // A panel and the scene object it will open under.
    struct Wanted {
        PanelTemplate panel;
        const char* parentName;
    };

    explicit PanelShelf(engine::Engine&) {}

    // Holds copies of exactly these panels from now on: the copies of others
    // are let go, those already held are kept as they are.
    void expect(std::initializer_list<Wanted> panels);
    // The copy held of this panel, taken off the shelf, finished or not;
    // null when there is none or it was made from another template.
    std::unique_ptr<engine::PreparedInstance> take(PanelTemplate panel,
                                                   const std::shared_ptr<const engine::Template>& source);
    // Whether a copy of the panel is held, and whether all of it is made
    // ahead (built, uploaded, its glyphs rasterised).
    bool holds(PanelTemplate panel) const;
    bool isReady(PanelTemplate panel) const;
    // The root of the panel's copy while it is held (null before its making
    // starts): the object openPanel puts in the scene.
    engine::GameObject* heldCopy(PanelTemplate panel) const;

    void update(float dt) override;

private:
    enum class Stage { Build, Upload, AskGlyphs, PlaceGlyphs, Ready };
    struct Slot {
        Wanted wanted;
        std::unique_ptr<engine::PreparedInstance> copy; // null until its turn comes
        Stage stage = Stage::Build;
        engine::GlyphsAhead glyphs;
    };

    // One step of the slot's making; false when there was nothing left to do.
    static bool advance(Slot& slot);
    // Asks for the glyphs of every text of the copy, shown or not (a panel
    // turns its parts on as it opens).
    static void askGlyphs(Slot& slot);

    std::vector<Slot> slots_;
};
