/*
 * Finds the registered type by its name, makes an instance of it and gives that to the object to
 * attach.
 */
#include "core/AttachByName.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

engine::Component* attachByName(engine::GameObject& object, std::string_view typeName) {
    auto type = engine::ComponentRegistry::instance().findComponent(typeName);
    if (!type) return nullptr;
    return object.attach(type->make().component);
}
