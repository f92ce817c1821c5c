#pragma once

#include <string_view>

class PlayerDataMgr;

namespace engine {
class Transform;
}

// The player-record fields of one mode, by mode name. Water has no keys.
struct ModeRecord {
    int* Gamepass = nullptr;
    int* GameKey = nullptr;
    int* Hp = nullptr;

    // Null fields for a name that is not a mode.
    static ModeRecord Of(std::string_view pattern, PlayerDataMgr& record);
    // The current mode's fields in the running game's record.
    static ModeRecord Current();

    bool isMode() const { return Gamepass != nullptr; }
};

// Key slots, shared by the win and lose panels and the main menu: slot k of
// "Root_Key" shows its key picture (its first child) when k is below the
// mode's key count; a mode without keys hides the whole row.
void showKeySlots(engine::Transform* rootKey, const ModeRecord& mode);
