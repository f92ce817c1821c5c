/*
 * Opens a real SDL window and checks how SdlBackend turns SDL events into engine state. The
 * helpers push made-up events into SDL's queue, pollEvents drains them into the engine, and the
 * tests then read Input, the app or the renderer. Each poll counts as one input frame: edges, axis
 * movement and touch phases last until the next poll, so how the pushes are split between polls is
 * part of what is tested. Where no GL window can be opened, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Skipping in SetUp also keeps the test body from running, so no test touches a window
        // that failed to open.
        if (!backend.open(engine, why)) GTEST_SKIP() << "no GL window here: " << why;
        id = SDL_GetWindowID(backend.window());
        backend.pollEvents(engine); // whatever the window system sent on opening
    }
    // SDL copies the event, so a local may be passed. SDL_PushEvent returns 1 when the event was
    // queued, 0 when a filter dropped it and a negative number on error. A failed assertion leaves
    // only this helper, not the test that called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        push(e);
    }
    // Only the key code is filled in and the scancode stays 0, so these events work only if the
    // backend goes by the key code.
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        push(e);
    }
    // The relative fields stay 0, so the axis values the tests expect have to come from the
    // difference between positions.
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing
    // downwards.
    void finger(Uint32 type, SDL_FingerID fingerId, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = fingerId;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }

    // Declared before the backend and therefore destroyed after it, so the engine is still there
    // while the backend is torn down.
    Engine engine;
    SdlBackend backend;
    Uint32 id = 0;
};

TEST_F(SdlBackendTest, OpensAPortraitWindowWithAGlRenderer) {
    EXPECT_EQ(engine.app().screenWidth, 540);
    EXPECT_EQ(engine.app().screenHeight, 960);
    EXPECT_TRUE(engine.subsystem<Renderer>().hasGraphics());
    EXPECT_NE(engine.subsystem<Renderer>().device().description().find("OpenGL"), std::string::npos);
    // Closing the backend must take the graphics away from a renderer that lives on in the engine.
    backend.close();
    EXPECT_FALSE(engine.subsystem<Renderer>().hasGraphics());
}

TEST_F(SdlBackendTest, MouseMovesThePointerFromTheBottomLeftAndFillsTheAxes) {
    engine.input().setPointerAxisScale(0.5f);
    // Sets a known starting point, so that the next poll measures a step of exactly 30 by -20
    // pixels.
    motion(100, 200);
    backend.pollEvents(engine);
    motion(130, 180);
    backend.pollEvents(engine);
    // SDL counts rows from the top and Input from the bottom. In a window 960 high the last row is
    // 959, so row 180 becomes 779.
    EXPECT_EQ(engine.input().mousePosition(), Vec2(130, 959 - 180));
    EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse X"), 15); // 30 pixels right
    EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse Y"), 10); // 20 pixels up
    backend.pollEvents(engine);
    EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse X"), 0); // no motion this frame
    // Steps within one frame add up.
    motion(140, 180);
    motion(150, 190);
    backend.pollEvents(engine);
    // From (130, 180) to (150, 190) is 20 right and 10 down, which the scale of 0.5 turns into 10
    // and -5.
    EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse X"), 10);
    EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse Y"), -5);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    // No motion event goes ahead of the press, so the pointer has to take its place from the
    // button event itself.
    press.button.x = 50;
    press.button.y = 60;
    push(press);
    backend.pollEvents(engine);
    EXPECT_TRUE(engine.input().getMouseButtonDown(0));
    EXPECT_TRUE(engine.input().getMouseButton(0));
    EXPECT_EQ(engine.input().mousePosition(), Vec2(50, 959 - 60));
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    push(release);
    backend.pollEvents(engine);
    EXPECT_TRUE(engine.input().getMouseButtonUp(0));
    EXPECT_FALSE(engine.input().getMouseButton(0));
}

TEST_F(SdlBackendTest, KeysArriveByTheirKeyCodes) {
    key(SDLK_SPACE, true);
    backend.pollEvents(engine);
    EXPECT_TRUE(engine.input().getKeyDown(key::Space));
    EXPECT_TRUE(engine.input().getKey(key::Space));
    // With no new event the edge is gone after one poll, while the key stays held until its
    // release arrives.
    backend.pollEvents(engine);
    EXPECT_FALSE(engine.input().getKeyDown(key::Space));
    EXPECT_TRUE(engine.input().getKey(key::Space));
    key(SDLK_SPACE, false);
    key(SDLK_p, true);
    backend.pollEvents(engine);
    EXPECT_TRUE(engine.input().getKeyUp(key::Space));
    // Letter keys go by their lower-case character, as in SDL, where SDLK_p is 'p'.
    EXPECT_TRUE(engine.input().getKeyDown('p'));
}

TEST_F(SdlBackendTest, FingersBecomeTouchesWithPhases) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    backend.pollEvents(engine);
    ASSERT_EQ(engine.input().touchCount(), 1);
    Touch t = engine.input().getTouch(0);
    // The game sees small ids counted from 0, not SDL's own 77.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 0.25 * 540 = 135 and (1 - 0.75) * 960 = 240. The flip uses the full height here, not 959 as
    // for the mouse.
    EXPECT_EQ(t.position, Vec2(135, 240)); // from the bottom left, in pixels

    backend.pollEvents(engine);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Stationary);

    finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 77, 0.3f, 0.75f);
    backend.pollEvents(engine);
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Moved);
    // (0.3 - 0.25) * 540 = 27 pixels to the right.
    EXPECT_EQ(engine.input().getTouch(0).deltaPosition, Vec2(27, 0));
    EXPECT_EQ(engine.input().getTouch(1).fingerId, 1);
    EXPECT_EQ(engine.input().getTouch(1).phase, TouchPhase::Began);

    finger(SDL_FINGERUP, 77, 0.3f, 0.75f);
    backend.pollEvents(engine);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Ended);
    // The lifted finger was listed as Ended for one poll and is now gone. The other moves up to
    // index 0 but keeps its id of 1, so a finger must be followed by id, not by index.
    backend.pollEvents(engine);
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().getTouch(0).fingerId, 1);
}

TEST_F(SdlBackendTest, AQuickTapIsSeenBeginningThenEnding) {
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    // Both events arrive in one poll, but a touch has one phase per frame, so the end is held back
    // until the next poll. Otherwise the game would miss either the beginning or the end of the
    // tap.
    finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    backend.pollEvents(engine);
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Began);
    backend.pollEvents(engine);
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().getTouch(0).phase, TouchPhase::Ended);
    backend.pollEvents(engine);
    EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(SdlBackendTest, FocusLossAndReturnPauseAndResumeTheGame) {
    struct PauseLog : Component {
        std::vector<bool> calls;
        void onApplicationPause(bool paused) override { calls.push_back(paused); }
    };
    auto* log = engine.scene().createGameObject("Log")->addComponent<PauseLog>();
    // Other windows on the same display may have taken the focus already.
    engine.setInBackground(false);
    // Forgets any call caused by the line above, so that calls[0] belongs to the pushed focus
    // loss.
    log->calls.clear();
    // Loss and return fall into the same poll and must still give two calls, in order, rather than
    // cancel out.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend.pollEvents(engine);
    // Pushed events come before whatever the window system adds meanwhile.
    ASSERT_GE(log->calls.size(), 2u);
    EXPECT_TRUE(log->calls[0]);
    EXPECT_FALSE(log->calls[1]);
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksToQuit) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    backend.pollEvents(engine);
    EXPECT_TRUE(engine.app().quitRequested);
}

TEST_F(SdlBackendTest, ResizingUpdatesTheScreenSize) {
    SDL_SetWindowSize(backend.window(), 480, 640);
    // The window system answers asynchronously.
    for (int i = 0; i < 200 && engine.app().screenWidth != 480; ++i) {
        // 200 rounds of 5 ms give the window system about a second before the checks below fail.
        SDL_Delay(5);
        backend.pollEvents(engine);
    }
    EXPECT_EQ(engine.app().screenWidth, 480);
    EXPECT_EQ(engine.app().screenHeight, 640);
    // The captured image is checked only after a frame has been drawn at the new size.
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.subsystem<Renderer>().captureScreen()->width(), 480);
}

TEST_F(SdlBackendTest, F11TogglesFullScreen) {
    key(SDLK_F11, true);
    backend.pollEvents(engine);
    EXPECT_TRUE(backend.fullscreen());
    // The release must not toggle: full screen ends only if the two events together count as a
    // single switch.
    key(SDLK_F11, false);
    key(SDLK_F11, true);
    backend.pollEvents(engine);
    EXPECT_FALSE(backend.fullscreen());
}

// SDL's virtual joystick, announced as a game controller, stands in for a pad
// plugged in while the game runs: its stick steers through the pointer axes
// and its Start button is Esc until it is pulled out.
TEST_F(SdlBackendTest, AControllerPluggedInWhilePlayingSteersAndLetsGoWhenUnplugged) {
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, those enum values can serve as
    // indices on the virtual stick below.
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    // The suite's windows share one X server, so this one may not have the
    // focus, and SDL drops a pad's events for an unfocused window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    // It may take more than one poll until the pad is announced and opened, so poll up to ten
    // times.
    for (int poll = 0; poll < 10 && engine.input().padCount() == 0; ++poll)
        backend.pollEvents(engine); // the pad is announced and opened
    // SDL counts the opens of a joystick, so closing this handle later does not close the one the
    // backend holds.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // SDL's stick axes are negative when pushed away, so nearly the full -32768 has to arrive as a
    // steering y of about +1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed away
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    backend.pollEvents(engine);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.input().padCount(), 1);
    EXPECT_TRUE(engine.input().getKeyDown(key::Escape));
    EXPECT_NEAR(engine.input().steering().y, 1, 1e-3f);
    EXPECT_GT(engine.input().getAxis("Mouse Y"), 0);
    // No mouse event was sent: button 0 reads as held because of the pad alone, so code that
    // follows a drag can be steered by it.
    EXPECT_TRUE(engine.input().getMouseButton(0));

    SDL_JoystickClose(stick);
    // Neither the stick nor Start was let go first, so losing the pad itself has to release the
    // key, the steering and the button.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    backend.pollEvents(engine);
    engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.input().padCount(), 0);
    EXPECT_FALSE(engine.input().getKey(key::Escape));
    EXPECT_EQ(engine.input().steering(), Vec2(0));
    EXPECT_FALSE(engine.input().getMouseButton(0));
}

} // namespace
