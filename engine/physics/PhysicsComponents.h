#pragma once

namespace engine {

class ComponentRegistry;

// The physics components and enums that templates can name, and the
// "PhysicMaterial" data asset colliders refer to.
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
