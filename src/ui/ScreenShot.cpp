/*
 * Copies the screen into one reused texture and shows it in img. Each press of P starts a capture,
 * which waits for the end of the frame before it reads.
 */
#include "ui/ScreenShot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

void ScreenShot::start() {
    // The size is taken once here, and every capture reads that same area.
    w = engine::app().screenWidth;
    h = engine::app().screenHeight;
    texture = std::make_shared<engine::Texture>(w, h);
    texture->name = "ScreenShot";
}

void ScreenShot::update() {
    if (engine::input().getKeyDown('p')) startCoroutine(capture());
}

engine::Task ScreenShot::capture() {
    // An earlier read could miss what is still to be drawn this frame.
    co_await engine::endOfFrame();
    // Without graphics (headless) there is nothing to read; the image keeps
    // what it showed.
    if (!engine::Renderer::get().readScreen(0, 0, w, h, *texture)) co_return;
    texture->apply();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->name = texture->name;
    if (img) img->setSprite(sprite);
    engine::Log::info("write a pic");
}
