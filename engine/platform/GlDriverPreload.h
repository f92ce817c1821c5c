#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The libraries a GL window loads first, and where.
struct GlDriverLibraries {
    // The GL library SDL opens for an X11 window, and Mesa's vendor
    // library behind it.
    std::string gl = "libGL.so.1";
    std::string vendor = "libGLX_mesa.so.0";
    // Mesa's driver. Mesa installs its drivers as one file under many
    // names, so the software driver's name loads whichever one it picks.
    std::string driver = "swrast_dri.so";
    // Where the driver lies; empty: where Mesa looks (the first folder
    // of LIBGL_DRIVERS_PATH, else "dri" beside the vendor library).
    std::filesystem::path driverFolder{};
};

// The OpenGL driver's libraries, loaded on a worker thread while the main
// thread goes on starting the game: opening a window with a GL context loads
// them first (Mesa's software driver and the LLVM it compiles with, tens of
// megabytes to map and relocate), and that no longer waits in line behind
// the rest of the start.
//
// Only the dynamic loader is used on the worker, never SDL, X11 or GL, so
// the window and its context are still made on the main thread; make the
// preload there too, since it starts SDL's events first (SDL loads a library
// of its own for them, which would otherwise wait for the driver). The window
// waits for the preload (SdlBackend::open), then finds every library loaded
// and takes it from there. What the worker cannot load is only not loaded
// ahead of time: the window loads what it needs as it always did, and
// reports what it cannot find.
class GlDriverPreload {
public:
    // Starts SDL's events and the loading; returns at once. Should no thread
    // start, nothing is loaded ahead.
    explicit GlDriverPreload(GlDriverLibraries libraries = {});
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Waits until the worker is done. What it could not load, a line each
    // (the library and the loader's reason); empty when all loaded.
    const std::vector<std::string>& wait();

private:
    void load(const GlDriverLibraries& libraries);
    void* open(const std::string& library, int flags);

    std::vector<void*> handles_;
    std::vector<std::string> failures_;
    bool sdlEvents_ = false;
    std::thread worker_;
};

} // namespace engine
