#pragma once

#include "engine/core/Component.h"

// Shows a banner at `pos` while its object is enabled.
class bannerad : public engine::Component {
public:
    int pos = 0;

    void onEnable() override;
    void onDisable() override;
};
