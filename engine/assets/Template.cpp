/*
 * Follows nested pieces down to the object holding components and children.
 */
#include "engine/assets/Template.h"

namespace engine {

const TemplateObject& TemplateObject::body() const { return piece ? piece->root().body() : *this; }

} // namespace engine
