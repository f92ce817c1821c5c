#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type ("AudionSoundMgr" for
// game::AudionSoundMgr), as objects created for a type are named.
std::string shortTypeName(const std::type_info& type);

template <class T> std::string shortTypeName() { return shortTypeName(typeid(T)); }

} // namespace engine
