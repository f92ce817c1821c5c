#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/coro/Task.h"
#include "engine/ui/Image.h"

// A short picture notice picked by a key ("GetCion", "FailToget" ...) that
// closes itself after half a second (0.8 s for type 1).
class TipsUIPanel : public engine::Component {
public:
    engine::Ref<engine::Image> TipsImg;
    engine::Ref<engine::GameObject> _TipsImg;
    engine::Ref<engine::GameObject> Nogold;
    engine::Ref<engine::Image> _Nogold;
    // 2: rises and goes; 3: stays still and goes; 1: rises less, slower.
    // A key not in the table keeps the template's value.
    int type = 0;

    void awake() override;
    // Shows the key's picture, then plays out the notice's type.
    void StartInfo(std::string_view key);

private:
    engine::Task closeAfter(float seconds);
    void riseAndClose(float y, float seconds);
};
