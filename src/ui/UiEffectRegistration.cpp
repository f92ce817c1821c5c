/*
 * Ties type and field names, as strings, to component classes and their members in the engine's
 * registry. The strings are separate from the C++ identifiers, so renaming a member does not
 * rename its entry.
 */
#include "ui/UiEffectRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/ImageFlow.h"
#include "ui/ProjectLoadingUI.h"
#include "ui/ScratchTest.h"
#include "ui/ScreenShot.h"
#include "ui/TweenLocalScale.h"
#include "ui/joystick.h"
#include "ui/show_fps.h"

void registerUiEffects(engine::ComponentRegistry& registry) {
    registry.add<ImageFlow>("ImageFlow")
        .field("shader", &ImageFlow::shader)
        .field("color", &ImageFlow::color)
        .field("power", &ImageFlow::power)
        .field("speed", &ImageFlow::speed)
        .field("largeWidth", &ImageFlow::largeWidth)
        .field("littleWidth", &ImageFlow::littleWidth)
        .field("length", &ImageFlow::length)
        .field("skewRadio", &ImageFlow::skewRadio);
    // The default tarScale of 1 gives no visible motion on an object already at scale 1, so the
    // value has to be set.
    registry.add<TweenLocalScale>("TweenLocalScale").field("tarScale", &TweenLocalScale::tarScale);
    registry.add<ProjectLoadingUI>("ProjectLoadingUI").field("progress", &ProjectLoadingUI::progress);
    registry.add<ScratchTest>("ScratchTest")
        .field("uiTex", &ScratchTest::uiTex)
        .field("brushSize", &ScratchTest::brushSize)
        .field("rate", &ScratchTest::rate);
    // A registered max_R can replace the default of 80.
    registry.add<joystick>("joystick").field("stick", &joystick::stick).field("max_R", &joystick::max_R);
    registry.add<ScreenShot>("ScreenShot").field("img", &ScreenShot::img);
    // Registered by name alone, with no fields to set.
    registry.add<show_fps>("show_fps");
}
