#include "engine/platform/GlDriverPreload.h"

#include <SDL.h>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <system_error>

namespace engine {

GlDriverPreload::GlDriverPreload(GlDriverLibraries libraries) {
    // SDL's events load its D-Bus library, which would otherwise queue for
    // the dynamic loader behind the whole driver.
    sdlEvents_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    try {
        worker_ = std::thread([this, libraries = std::move(libraries)] { load(libraries); });
    } catch (const std::system_error& e) {
        failures_.push_back(std::string("no worker thread to load the GL driver ahead (") + e.what() + ")");
    }
}

GlDriverPreload::~GlDriverPreload() {
    wait();
    // The window has let go of the driver by now; these were the last holds.
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
    if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

const std::vector<std::string>& GlDriverPreload::wait() {
    if (worker_.joinable()) worker_.join();
    return failures_;
}

void* GlDriverPreload::open(const std::string& library, int flags) {
    void* handle = dlopen(library.c_str(), flags);
    if (handle) {
        handles_.push_back(handle);
    } else {
        // The loader's message names the library.
        const char* why = dlerror();
        failures_.push_back(why ? why : library + ": not loaded");
    }
    return handle;
}

void GlDriverPreload::load(const GlDriverLibraries& libraries) {
    // The flags the loaders use themselves (SDL for the GL library, Mesa for
    // its vendor library and its driver), so that their own dlopen only
    // finds the library loaded.
    open(libraries.gl, RTLD_NOW | RTLD_GLOBAL);
    void* vendor = open(libraries.vendor, RTLD_NOW | RTLD_GLOBAL);
    std::filesystem::path folder = libraries.driverFolder;
    if (folder.empty()) {
        const char* paths = std::getenv("LIBGL_DRIVERS_PATH");
        char origin[PATH_MAX] = "";
        if (paths && *paths)
            folder = std::string(paths).substr(0, std::string(paths).find(':'));
        else if (vendor && dlinfo(vendor, RTLD_DI_ORIGIN, origin) == 0)
            folder = std::filesystem::path(origin) / "dri";
    }
    if (folder.empty()) {
        failures_.push_back(libraries.driver + ": no folder to look in (the vendor library did not load)");
        return;
    }
    open((folder / libraries.driver).string(), RTLD_NOW | RTLD_GLOBAL);
}

} // namespace engine
