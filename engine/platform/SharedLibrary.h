#pragma once

#include <dlfcn.h>
#include <string>

namespace engine {

// For libraries opened at run time instead of linked with the program.

// Opens file with its symbols kept to itself; null, with the loader's
// reason (which names the file) in error, when it does not load.
inline void* openSharedLibrary(const char* file, std::string& error) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? why : std::string(file) + " did not load";
    }
    return library;
}

// Sets into to the library's function name; false, with error naming the
// file and the function, when it has none.
template <typename Function>
bool findFunction(void* library, const char* file, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into) error = std::string(file) + " has no " + name;
    return into != nullptr;
}

} // namespace engine
