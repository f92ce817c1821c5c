/*
 * Demangles a type's ABI name and trims it to the bare class name.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string shortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler mallocs its result, hence free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Were the arguments still there, a::B<c::D> would be cut at the inner :: to D>.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace engine
