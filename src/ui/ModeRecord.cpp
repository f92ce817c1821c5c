/*
 * Maps a mode name to pointers into the player record, so callers read and write its fields in
 * place, and sets the key row from them.
 */
#include "ui/ModeRecord.h"

#include "core/GameMode.h"
#include "core/GameTaye.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ModeRecord ModeRecord::Of(std::string_view pattern, PlayerDataMgr& record) {
    if (pattern == GameMode::Sky) return {&record.Gamepass_Sky, &record.GameKey_Sky, &record.Hp_Sky};
    if (pattern == GameMode::Water) return {&record.Gamepass_water, nullptr, &record.Hp_water};
    if (pattern == GameMode::Pixel) return {&record.Gamepass_pixel, &record.GameKey_pixel, &record.Hp_pixel};
    return {};
}

ModeRecord ModeRecord::Current() { return Of(GameTaye::GamePattern, PlayerDataMgr::Instance()); }

void showKeySlots(engine::Transform* rootKey, const ModeRecord& mode) {
    if (!rootKey || !mode.isMode()) return;
    // Water is the mode that gets here; an unknown name returned above and leaves the row
    // untouched.
    if (!mode.GameKey) {
        rootKey->gameObject().setActive(false);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        engine::Transform* slot = rootKey->child(k);
        engine::Transform* key = slot ? slot->child(0) : nullptr;
        // With two keys, slots 0 and 1 show theirs and slot 2 hides it; a count above three shows
        // all three.
        if (key) key->gameObject().setActive(k < *mode.GameKey);
    }
}
