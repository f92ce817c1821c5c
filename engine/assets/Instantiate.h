#pragma once

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

namespace engine {

// Copies a template into the current scene and returns the new root, named
// "<name>(Clone)". Every object and component exists and every field is
// set before the first awake runs; objects inactive in the template stay
// inactive. A null template gives null.
//
// With keepWorld false the template's root placement is taken as local
// values under `parent`; with keepWorld true it is kept as world values.
GameObject* instantiate(const std::shared_ptr<const Template>& source, Transform* parent = nullptr,
                        bool keepWorld = false);
// The root at this world position and rotation (scale from the template).
GameObject* instantiate(const std::shared_ptr<const Template>& source, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

} // namespace engine
