#pragma once

namespace engine {
class GameObject;
}

// The pickups' notice: the catalog's TipsUIPanel under "UIPanel", with the
// notice behaviour attached when it is registered.
class TipsNotice {
public:
    TipsNotice() = delete;

    // The notice object, or null when the catalog or "UIPanel" is missing.
    static engine::GameObject* Show();
};
