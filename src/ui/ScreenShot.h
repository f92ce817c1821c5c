#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coro/Task.h"

namespace engine {
class Image;
class Texture;
} // namespace engine

// Pressing P copies the screen, as drawn at the end of that frame, into
// `img`.
class ScreenShot : public engine::Component {
public:
    engine::Ref<engine::Image> img;

    void start() override;
    void update() override;

private:
    engine::Task capture();

    std::shared_ptr<engine::Texture> texture;
    int w = 0, h = 0;
};
