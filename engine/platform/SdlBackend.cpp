/*
 * Opens an SDL window with an OpenGL context, gives the engine's renderer a device for it and
 * turns SDL events into engine input. open() builds SDL, window, context and device one on
 * another, and close() releases them, also when a step of open() fails. Each frame pollEvents
 * passes on a pending rumble, starts the input's new frame and drains SDL's queue through
 * handle(), which sends controller events on to handlePad(). updateScreenSize keeps the scale and
 * height that toPixels needs. The vsync choice made in open() decides how nextFrame paces the
 * frames that present() shows.
 */
#include "engine/platform/SdlBackend.h"

#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <optional>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A variable set to nothing counts as not set, so an empty DISPLAY alone does not pass for a
// display.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Left, right and middle become 0, 1 and 2. SDL numbers the middle button before the right one, so
// its values cannot simply be shifted down. Other buttons give -1.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// An axis not listed gives no value, and handlePad then drops the event.
std::optional<PadAxis> padAxis(Uint8 sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::TriggerRight;
    default:
        return std::nullopt;
    }
}

// Buttons not listed, such as the shoulders and stick clicks, give no value and are dropped by
// handlePad.
std::optional<PadButton> padButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

} // namespace

SdlBackend::SdlBackend(WindowOptions options) : options_(std::move(options)) {}

// An earlier close() does no harm here, as it resets what it releases.
SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::displayAvailable(std::string& why) {
    // Without a display SDL quietly falls back to its offscreen driver; a
    // player who started the game from a console should hear about it
    // instead of waiting for a window that never shows.
    if (envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY")) return true;
    why = "no display (DISPLAY is not set)";
    return false;
}

bool SdlBackend::open(Engine& engine, std::string& error) {
    // Comes before any SDL call, so a refusal leaves nothing to release.
    if (!displayAvailable(error)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video device (") + SDL_GetError() + ")";
        return false;
    }
    // From here on close() owes SDL a matching quit, also when a later step fails.
    sdlStarted_ = true;
    // Controllers plugged in already arrive as "added" events at the first poll.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Controllers are optional: the game opens without them, and the false flag keeps close() from
    // quitting a subsystem that never started.
    if (!padsStarted_) Log::info(std::string("no game controllers (") + SDL_GetError() + ")");
    // Creating the window needs the GL driver, so the worker is waited for first. A file that did
    // not load is only logged; whether GL works is settled by the steps below.
    if (options_.driverPreload)
        for (const std::string& notLoaded : options_.driverPreload->wait())
            Log::info("GL driver not loaded ahead: " + notLoaded);
    // SDL applies these attributes to windows and contexts created afterwards, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is put together before close(), whose SDL calls could replace the error
        // text.
        error = std::string("no window with OpenGL (") + SDL_GetError() + ")";
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        close();
        return false;
    }
    // libepoxy asks the current context for its version, so the context must be current before the
    // check below.
    SDL_GL_MakeCurrent(window_, context_);
    // The version is ten times the major number plus the minor: 3.3 is 33, and 32 is reported as
    // "3.2".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + " is older than the 3.3 the game needs";
        close();
        return false;
    }
    // The offscreen driver accepts a swap interval but has no display to
    // wait for; adaptive vsync first, then plain.
    vsync_ =
        videoDriver() != "offscreen" && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Without vsync the swap must not wait as well, as the frame limiter does the pacing.
    if (!vsync_) SDL_GL_SetSwapInterval(0);

    std::string deviceError;
    auto device = GlRenderDevice::create(deviceError, options_.programCache);
    if (!device) {
        // engine_ is still null here, so close() leaves the renderer alone and releases only the
        // window's side.
        error = "the renderer's shaders do not build: " + deviceError;
        close();
        return false;
    }
    Log::info("Video: " + videoDriver() + ", " + device->description() +
              (vsync_ ? ", vsync" : ", frame limiter"));
    // Set just before the renderer gets the device, because close() reads a non-null engine_ as
    // the sign to take it back.
    engine_ = &engine;
    engine.subsystem<Renderer>().setDevice(std::move(device));
    engine.app().platform = RuntimePlatform::LinuxPlayer;
    // Gives the engine its real size at once, without waiting for a resize event.
    updateScreenSize(engine);
    return true;
}

// Each part is tested before its release and reset after it, so this works after an open() that
// stopped halfway and when called again. The order is fixed: device before context, context before
// window, window before SDL.
void SdlBackend::close() {
    if (engine_) {
        // GL objects must go while their context is still there.
        if (auto* renderer = engine_->findSubsystem<Renderer>()) renderer->setDevice(nullptr);
        engine_ = nullptr;
    }
    // Controllers are closed while their subsystem still runs.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL counts starts per subsystem, so the flags must match those given in open().
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

// Empty until open() has started SDL, and again after close().
std::string SdlBackend::videoDriver() const {
    const char* name = sdlStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

// The desktop flag includes SDL's plain full screen bit, so either kind of full screen counts.
bool SdlBackend::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Keeps the desktop's resolution instead of switching the display mode. Does nothing without a
// window.
void SdlBackend::setFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// On a high-DPI display the window has more pixels than points: 540 points drawn with 1080 pixels
// give a scale of 2. The engine is told pixels, while SDL's mouse events come in points.
void SdlBackend::updateScreenSize(Engine& engine) {
    int pw = 1, ph = 1, ww = 1, wh = 1;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // The lower bound of 1 keeps a window reported with no width or height from dividing by zero.
    pixelsPerPoint_ = Vec2(static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                           static_cast<float>(ph) / static_cast<float>(std::max(wh, 1)));
    pixelHeight_ = ph;
    engine.app().screenWidth = pw;
    engine.app().screenHeight = ph;
}

// With a scale of 2 and 1920 pixels of height, the point (10, 0) becomes (20, 1919): the top row
// is the height less one.
Vec2 SdlBackend::toPixels(float x, float y) const {
    // SDL counts from the top left in window points; the game from the
    // bottom left in pixels.
    return {x * pixelsPerPoint_.x, static_cast<float>(pixelHeight_ - 1) - y * pixelsPerPoint_.y};
}

void SdlBackend::pollEvents(Engine& engine) {
    if (const auto rumble = engine.input().takeRumble()) {
        // Clamped before the cast, since a value outside Uint16 would not convert properly.
        // Strength 0.5 becomes 32767 for both motors, and 0.25 seconds become 250 ms.
        const auto strength = static_cast<Uint16>(std::clamp(rumble->strength, 0.0f, 1.0f) * 0xFFFF);
        const auto ms = static_cast<Uint32>(std::max(rumble->seconds, 0.0f) * 1000);
        for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, strength, strength, ms);
    }
    // The input's frame begins first, then the tracker ends the taps held over from the last
    // frame, and only then do new events come in.
    engine.input().beginFrame();
    touches_.beginFrame(engine.input());
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, engine);
}

void SdlBackend::handle(const SDL_Event& e, Engine& engine) {
    Input& input = engine.input();
    switch (e.type) {
    case SDL_QUIT:
        engine.app().quitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        engine.setInBackground(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        engine.setInBackground(false);
        break;
    case SDL_WINDOWEVENT:
        // Events of another window must not pause, resize or quit this one.
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.setInBackground(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.setInBackground(false);
            break;
        // One resize can send both events; measuring twice just sets the same values again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateScreenSize(engine);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.app().quitRequested = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // A held key repeats its down event; skipping those keeps one press from counting as
        // several and F11 from flickering between modes.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) setFullscreen(!fullscreen());
        input.setKey(e.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        input.setKey(e.key.keysym.sym, false);
        break;
    case SDL_MOUSEMOTION: {
        // Motion feeds the per-frame pointer axes. The step is taken from the
        // positions rather than SDL's relative motion, which is zero after a
        // warp: a run driven by warping the pointer steers like a hand would.
        Vec2 at = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // The first motion has no earlier position to measure from, so it only places the pointer.
        if (mouseInside_) input.moveMouse(at - input.mousePosition());
        input.setMousePosition(at);
        mouseInside_ = true;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The pointer is placed before the button changes, so the click lands where it happened
        // even without a motion event before it.
        input.setMousePosition(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input.setMouseButton(mouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
    // Y is flipped as for the mouse: 0.25 from the top of a 960 pixel screen becomes 720.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window from its top left.
        Vec2 p(e.tfinger.x * static_cast<float>(engine.app().screenWidth),
               (1 - e.tfinger.y) * static_cast<float>(engine.app().screenHeight));
        if (e.type == SDL_FINGERDOWN)
            touches_.down(e.tfinger.fingerId, p, input);
        else if (e.type == SDL_FINGERMOTION)
            touches_.move(e.tfinger.fingerId, p, input);
        else
            touches_.up(e.tfinger.fingerId, p, input);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handlePad(e, input);
        break;
    default:
        break;
    }
}

void SdlBackend::handlePad(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here, an instance id in every other event.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) {
            Log::warning(std::string("a game controller could not be opened (") + SDL_GetError() + ")");
            break;
        }
        // Later events name the controller by this instance id, so it is the key in pads_.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Opening a controller twice returns the same one with a higher reference count; this
        // close gives back only the extra reference.
        if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad); // already open
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        // Done even for a controller that is not in pads_, so its input state does not linger.
        input.removePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (auto axis = padAxis(e.caxis.axis))
            input.setPadAxis(e.caxis.which, *axis, e.caxis.value / 32767.0f);
        break;
    // Only the two button events get here, as handle() forwards no other types.
    default:
        if (auto button = padButton(e.cbutton.button))
            input.setPadButton(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
}

// With vsync the swap in present() does the waiting, so the limiter only ticks. Otherwise it waits
// for the target rate, or for 60 when the target is zero or negative.
float SdlBackend::nextFrame(Engine& engine) {
    if (vsync_) return limiter_.tick();
    int target = engine.time().targetFrameRate;
    return limiter_.wait(target > 0 ? target : 60);
}

void SdlBackend::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::unique_ptr<AudioDevice> SdlBackend::openAudioDevice(Engine& engine) {
    if (auto mixer = MixerAudioDevice::open()) return mixer;
    // Not even SDL's silent driver: keep playing without sound.
    return std::make_unique<RecordingAudioDevice>(engine.time());
}

} // namespace engine
