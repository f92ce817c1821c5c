#pragma once

#include <string_view>

class TipsUIPanel;

// Opens a notice: the catalog's TipsUIPanel under "UIPanel", given its key
// ("GetCion", "GetKey", "GetHp", "AcquiResuccess", "FailToget" ...).
class TipsNotice {
public:
    TipsNotice() = delete;

    // The notice, or null when the catalog or "UIPanel" is missing.
    static TipsUIPanel* Show(std::string_view key = {});
};
