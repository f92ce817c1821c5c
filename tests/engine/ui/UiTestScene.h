/*
 * Sets up an engine with one canvas for UI tests, builds objects on it and plays pointer input
 * into it. The mouse and touch helpers record the input and then run a frame, so its effects can
 * be checked as soon as they return. Objects are placed in canvas units while the pointer takes
 * window pixels, and screen converts from the first to the second.
 */
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A 540 x 960 window with a canvas of the default 1080 x 1920 reference, so
// one canvas unit is half a pixel, and helpers to feed the pointer.
class UiTestScene {
public:
    explicit UiTestScene(int width = 540, int height = 960) {
        engine.app().screenWidth = width;
        engine.app().screenHeight = height;
        canvasObject = engine.scene().createGameObject("Canvas");
        canvasObject->addComponent<engine::RectTransform>();
        canvas = canvasObject->addComponent<engine::Canvas>();
    }

    // A null parent puts the object directly on the canvas. The position is local to the parent,
    // so it can be passed to screen unchanged only while the parent sits at the canvas centre.
    engine::GameObject* element(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                                engine::Vec2 size) {
        engine::GameObject* go =
            engine.scene().createGameObject(name, parent ? &parent->transform() : &canvasObject->transform());
        go->addComponent<engine::RectTransform>()->setSizeDelta(size);
        go->transform().setLocalPosition(engine::Vec3(position, 0));
        return go;
    }
    engine::Image* image(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                         engine::Vec2 size) {
        return element(name, parent, position, size)->addComponent<engine::Image>();
    }

    // Canvas units (relative to the canvas centre) to window pixels.
    engine::Vec2 screen(engine::Vec2 units) {
        engine::Vec2 window(static_cast<float>(engine.app().screenWidth),
                            static_cast<float>(engine.app().screenHeight));
        // In the default window {0, 150} becomes (270, 480) + (0, 75), which is (270, 555).
        return window * 0.5f + units * canvas->scaleFactor(window);
    }

    void frame() { engine.runFrame(1.0f / 60.0f); }
    void mouseDown(engine::Vec2 pixels) {
        engine.input().beginFrame();
        engine.input().setMousePosition(pixels);
        engine.input().setMouseButton(0, true);
        frame();
    }
    // The button state is left alone, so a move between mouseDown and mouseUp happens with the
    // button held.
    void mouseMove(engine::Vec2 pixels) {
        engine.input().beginFrame();
        engine.input().setMousePosition(pixels);
        frame();
    }
    void mouseUp(engine::Vec2 pixels) {
        engine.input().beginFrame();
        engine.input().setMousePosition(pixels);
        engine.input().setMouseButton(0, false);
        frame();
    }
    void click(engine::Vec2 pixels) {
        mouseDown(pixels);
        mouseUp(pixels);
    }
    // delta is not worked out from earlier calls; a test that needs a movement has to pass it.
    void touch(engine::Vec2 pixels, engine::TouchPhase phase, engine::Vec2 delta = engine::Vec2(0)) {
        engine.input().beginFrame();
        engine.input().setTouches({engine::Touch{0, pixels, delta, phase}});
        frame();
    }

    engine::EventSystem& events() { return engine::EventSystem::current(); }

    engine::Engine engine;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
