#pragma once

#include <SDL.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/TouchTracker.h"

namespace engine {

class GlDriverPreload;

struct WindowOptions {
    int width = 540; // portrait, like the phones the game is made for
    int height = 960;
    std::string title = "Rollway";
    // Where linked shader programs are kept between runs; empty keeps none.
    std::filesystem::path programCache;
    // The GL driver being loaded on a worker meanwhile; the window waits for it.
    GlDriverPreload* driverPreload = nullptr;
};

// A resizable SDL window with an OpenGL 3.3 core context (through
// libepoxy), mouse, keyboard, touch and game controller input (plugged in
// and out while the game runs, and playing the rumbles asked of the input),
// and SDL_mixer sound. F11 toggles full screen. Frames follow vsync where
// the driver has it, else a
// frame limiter at the engine's target frame rate.
//
// Close it (or destroy it) before the engine it was opened for: closing
// takes the GL device back from the renderer while the context still exists.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(WindowOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(Engine& engine, std::string& error) override;
    void pollEvents(Engine& engine) override;
    float nextFrame(Engine& engine) override;
    void present() override;
    std::unique_ptr<AudioDevice> openAudioDevice(Engine& engine) override;
    void close();

    // Whether a window could open here at all: a display to show it on, or
    // an SDL video driver asked for by name (SDL_VIDEODRIVER=offscreen).
    static bool displayAvailable(std::string& why);

    SDL_Window* window() const { return window_; }
    std::string videoDriver() const;
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);

private:
    void handle(const SDL_Event& event, Engine& engine);
    void handlePad(const SDL_Event& event, Input& input);
    void updateScreenSize(Engine& engine);
    Vec2 toPixels(float windowX, float windowY) const;

    WindowOptions options_;
    Engine* engine_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    bool padsStarted_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool vsync_ = false;
    Vec2 pixelsPerPoint_{1, 1};
    int pixelHeight_ = 1;
    bool mouseInside_ = false; // a position is known to measure motion from
    FrameLimiter limiter_;
    TouchTracker touches_;
};

} // namespace engine
