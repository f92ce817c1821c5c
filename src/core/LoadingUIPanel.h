#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// The loading screen: fills its bar at a fixed speed while the catalogs load,
// then hands over to the main menu and the Sky game root. While the bar
// fills, the panels' shelf makes the menu ahead and LoadMgr the Sky root and
// levels, so the hand-over only takes them in.
class LoadingUIPanel : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Loading;
    float LoadWidth = 0;
    float LoadWidthMax = 956;
    float Loadheight = 0;
    // True until the bar has passed 150; the loaders are not asked before,
    // and from then on the menu and the Sky levels of the hand-over are
    // prepared.
    bool ISgame = true;
    bool IsoverLoading = false;

    void awake() override;
    void update() override;

    // The hand-over: closes the panel, opens the main menu, builds the Sky game
    // root and places the SDK's widgets once the SDK is ready.
    void SkipGame();

private:
    void setBarWidth(float width);
};
