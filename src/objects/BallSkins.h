#pragma once

#include <memory>

namespace engine {
class Template;
}

// The ball skin models of the ball catalog, by mode and skin index; null
// for an index the catalog does not hold or while it is not loaded.
class BallSkins {
public:
    BallSkins() = delete;

    static std::shared_ptr<const engine::Template> Sky(int index);
    static std::shared_ptr<const engine::Template> Water(int index);
    static std::shared_ptr<const engine::Template> Pixel(int index);
};
