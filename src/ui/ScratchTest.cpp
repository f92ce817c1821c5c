/*
 * Erases a picture under the pointer and ends the card once enough of it is gone. awake gives the
 * overlay its own copy of the texture, and pointer presses and drags become calls to stamp, which
 * clears pixels and counts them in colorA. The first stamp that lands on the picture starts
 * measure, which turns that count into a percentage every 0.2 seconds. When it reaches rate,
 * isEndEraser is set and the pointer handlers ignore further input.
 */
#include "ui/ScratchTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kMeasureSeconds = 0.2f;
constexpr int kMaxSegments = 10;
} // namespace

void ScratchTest::awake() {
    if (!uiTex || !uiTex->texture()) return;
    tex = uiTex->texture();
    // Erasing writes into the pixels, so it works on a copy and leaves the source texture whole.
    MyTex = std::make_shared<engine::Texture>(*tex);
    MyTex->name = tex->name + " (erasable)";
    MyTex->apply();
    uiTex->setTexture(MyTex);
    mWidth = MyTex->width();
    mHeight = MyTex->height();
    maxColorA = static_cast<float>(mWidth) * static_cast<float>(mHeight);
    colorA = 0;
    isStartEraser = false;
    isEndEraser = false;
}

void ScratchTest::stamp(engine::Vec2 screen) {
    if (!MyTex) return;
    auto* rect = uiTex->gameObject().getComponent<engine::RectTransform>();
    engine::Vec2 local;
    if (!rect || !rect->screenPointToLocal(screen, local)) return;
    // From the rect's centre, in the picture's pixels (canvas units and
    // pixels agree when the overlay shows the picture at its native size).
    const engine::Vec4 area = rect->rect();
    if (area.z <= 0 || area.w <= 0) return;
    // With a 400 pixel wide picture on a rect 200 wide whose left edge is at -100, local.x = 50
    // gives (50 + 100 - 100) * 400 / 200 = 100 pixels right of the centre, which is column 300
    // below.
    const float a = (local.x - area.x - area.z / 2) * mWidth / area.z;
    const float b = (local.y - area.y - area.w / 2) * mHeight / area.w;
    const int halfW = mWidth / 2, halfH = mHeight / 2;
    if (!(a > -halfW && a < halfW && b > -halfH && b < halfH)) return;

    const int ia = static_cast<int>(a), ib = static_cast<int>(b);
    const float r2 = static_cast<float>(brushSize) * static_cast<float>(brushSize);
    for (int i = ia - brushSize; i < ia + brushSize; ++i) {
        // Only pixels of the picture count: the column at +w/2 (and the row
        // at +h/2) lie one past its edge and are never erased.
        const int x = i + halfW;
        if (x < 0 || x >= mWidth) continue;
        for (int j = ib - brushSize; j < ib + brushSize; ++j) {
            const int y = j + halfH;
            if (y < 0 || y >= mHeight) continue;
            const float di = i - a, dj = j - b;
            if (di * di + dj * dj > r2) continue;
            engine::Color32 c = MyTex->getPixel(x, y);
            // Stamps overlap heavily; skipping cleared pixels keeps colorA from counting one
            // twice.
            if (c.a == 0) continue;
            c.a = 0;
            MyTex->setPixel(x, y, c);
            colorA += 1;
        }
    }
    // Runs once per card, so a single measure coroutine serves all strokes.
    if (!isStartEraser) {
        isStartEraser = true;
        startCoroutine(measure());
        if (eraserStartEvent) eraserStartEvent();
    }
    MyTex->apply();
}

engine::Task ScratchTest::measure() {
    while (!isEndEraser) {
        // Rounded to two decimals: a third of the pixels gives 33.33.
        fate = std::round(static_cast<double>(colorA) / maxColorA * 100 * 100) / 100;
        if (fate >= rate) {
            // Set before the event, so a handler that reads it already finds the card finished.
            isEndEraser = true;
            uiTex->gameObject().setActive(false);
            if (eraserEndEvent) eraserEndEvent();
            co_return;
        }
        co_await engine::seconds(kMeasureSeconds);
    }
}

void ScratchTest::onPointerDown(const engine::PointerEventData& data) {
    if (isEndEraser) return;
    startDraw = true;
    penultPos = data.position;
    stamp(data.position);
}

void ScratchTest::onDrag(const engine::PointerEventData& data) {
    if (isEndEraser) return;
    const engine::Vec2 pointer = data.position;
    // The first drag of a press only records its position, because lastPos still belongs to the
    // stroke before; joining the two would erase a line between them.
    if (!twoPoints || glm::distance(lastPos, pointer) <= distance) {
        twoPoints = true;
        lastPos = pointer;
        return;
    }
    stamp(pointer);
    // About one segment per 12 units of travel, at most 10. A move of 40 gives n = 3 and stamps
    // four points, both ends and two between; a move of 20 gives n = 1 and stamps the ends alone.
    int n = static_cast<int>(glm::distance(lastPos, pointer) / radius);
    if (n < 2) n = 1;
    n = std::min(n, kMaxSegments);
    // A quadratic curve from the last point to the pointer, bent by the one
    // before, so that a fast stroke leaves a smooth line rather than dots.
    std::vector<engine::Vec2> curve{lastPos};
    for (int k = 1; k < n; ++k) {
        const float t = static_cast<float>(k) / n;
        curve.push_back((1 - t) * (1 - t) * lastPos + 2 * t * (1 - t) * penultPos + t * t * pointer);
    }
    curve.push_back(pointer);
    for (engine::Vec2 p : curve) stamp(p);
    lastPos = pointer;
    // The last in-between point bends the next curve; a move without one keeps the older bend
    // point.
    if (curve.size() >= 3) penultPos = curve[curve.size() - 2];
}

void ScratchTest::onPointerUp(const engine::PointerEventData&) {
    if (isEndEraser) return;
    startDraw = false;
    twoPoints = false;
}
