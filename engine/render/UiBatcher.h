#pragma once

#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Turns the UI's ordered quads into triangles and merges neighbours that
// share texture, material and clip into one batch, keeping the order.
class UiBatcher {
public:
    static void build(const std::vector<UiQuad>& quads, std::vector<UiVertex>& vertices,
                      std::vector<UiBatch>& batches);
};

} // namespace engine
