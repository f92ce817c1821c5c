#pragma once

#include "engine/core/Component.h"

// The click handlers of the SDK's more-games and privacy widgets. Each sits
// on the widget's root, which carries the widget's button, and hands the
// click to the platform tool.
class MoreGameWidget : public engine::Component {
public:
    void awake() override;
    void OnBtnClickListener();
};

class PrivacyWidget : public engine::Component {
public:
    void awake() override;
    void OnBtnClickListener();
};
