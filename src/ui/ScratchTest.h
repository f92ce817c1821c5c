#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/coro/Task.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RawImage;
class Texture;
} // namespace engine

// A scratch card: pressing and dragging over the overlay picture erases it
// with a round brush (stamps spaced along a curve through the last drag
// points), and once `rate` percent of its pixels are gone the overlay hides
// and the card is finished. The component sits on the card's hit area; the
// overlay's rect maps screen points to its pixels.
class ScratchTest : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    bool isStartEraser = false;
    bool isEndEraser = false;
    std::function<void()> eraserStartEvent;
    std::function<void()> eraserEndEvent;
    engine::Ref<engine::RawImage> uiTex;
    int brushSize = 50;
    int rate = 90;

    void awake() override;
    void onPointerDown(const engine::PointerEventData& data) override;
    void onDrag(const engine::PointerEventData& data) override;
    void onPointerUp(const engine::PointerEventData& data) override;

    // The last erased percentage, to two decimals.
    double erasedPercent() const { return fate; }
    const std::shared_ptr<engine::Texture>& erasable() const { return MyTex; }

private:
    void stamp(engine::Vec2 screen);
    engine::Task measure();

    std::shared_ptr<engine::Texture> tex, MyTex;
    int mWidth = 0, mHeight = 0;
    float maxColorA = 0;
    float colorA = 0;
    bool startDraw = false, twoPoints = false;
    engine::Vec2 lastPos{0}, penultPos{0};
    float radius = 12;
    float distance = 1;
    double fate = 0;
};
