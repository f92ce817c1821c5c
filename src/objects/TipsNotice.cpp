/*
 * Opens the panel first and then hands it the key; when opening gives null, StartInfo is skipped
 * and the caller gets the null.
 */
#include "objects/TipsNotice.h"

#include "ui/PanelOpener.h"
#include "ui/TipsUIPanel.h"

TipsUIPanel* TipsNotice::Show(std::string_view key) {
    auto* notice = openPanelAs<TipsUIPanel>(&Game_UIPanel::TipsUIPanel, "UIPanel", "TipsUIPanel");
    if (notice) notice->StartInfo(key);
    return notice;
}
