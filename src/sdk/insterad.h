#pragma once

#include "engine/core/Component.h"

// Asks for an interstitial at `pos` each time its object is enabled.
class insterad : public engine::Component {
public:
    int pos = 0;

    void onEnable() override;
};
