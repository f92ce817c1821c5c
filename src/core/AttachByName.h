#pragma once

#include <string_view>

namespace engine {
class Component;
class GameObject;
} // namespace engine

// Attaches a new component of the type registered under typeName, as a
// template would; null when no such type is registered.
engine::Component* attachByName(engine::GameObject& object, std::string_view typeName);
