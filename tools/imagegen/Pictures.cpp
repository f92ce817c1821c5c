/*
 * Builds the list of UI pictures, in which an entry holds a path and a function that paints the
 * picture when called with a font; building the list paints nothing. Shapes are functions of x and
 * y that give a distance, negative inside, so adding a number shrinks a shape and shifting the
 * arguments moves it. The first helpers draw on a raster they are given, at a centre and size,
 * which lets icons and notices share them; others return a whole new raster. Later fills cover
 * earlier ones, so the order of the fills is the order of the layers, and y grows downwards.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace imagegen {
namespace {

// One palette for the whole game: green go, yellow coins, red close, blue
// information, on white panels with navy text.
const Rgba kGreen = hex(0x48D163), kYellow = hex(0xFFC93C), kRed = hex(0xFF5A5F), kBlue = hex(0x3FA9F5),
           kPurple = hex(0x9B6BFF), kOrange = hex(0xFF9F43), kNavy = hex(0x2B3A67), kWhite = hex(0xFFFFFF);

void coinShape(Raster& r, float cx, float cy, float rad) {
    r.shadow(circle(cx, cy, rad), 0, rad * 0.08f, rad * 0.15f, 0.3f);
    r.fill(circle(cx, cy, rad), hex(0xE39B0B));
    // The face is smaller than the rim and sits higher, so the rim shows 0.03 of the radius at the
    // top and 0.13 at the bottom, which makes the coin look thick.
    r.fill(circle(cx, cy - rad * 0.05f, rad * 0.92f), glossy(cx, cy, rad, kYellow));
    r.fill(ring(cx, cy - rad * 0.05f, rad * 0.7f, rad * 0.08f), hex(0xF0A81A));
    r.fill(star(cx, cy - rad * 0.05f, rad * 0.45f, rad * 0.2f, 5), hex(0xFFF1B8));
}

void keyShape(Raster& r, float cx, float cy, float s) {
    Rgba gold = hex(0xFFC83D), dark = hex(0xC98A12);
    auto head = ring(cx - s * 0.22f, cy, s * 0.2f, s * 0.12f);
    auto shaft = capsule(cx - s * 0.02f, cy, cx + s * 0.42f, cy, s * 0.06f);
    auto tooth1 = roundedRect(cx + s * 0.22f, cy, s * 0.07f, s * 0.17f, s * 0.02f);
    auto tooth2 = roundedRect(cx + s * 0.34f, cy, s * 0.07f, s * 0.22f, s * 0.02f);
    // One united shape gives one shadow; separate parts would cast shadows on each other.
    auto key = unite(unite(head, shaft), unite(tooth1, tooth2));
    r.shadow(key, 0, s * 0.04f, s * 0.08f, 0.3f);
    r.fill(key, dark);
    // Reading the shape at a larger y moves it up, and the added number insets it. For s = 100 the
    // gold is raised 2.5 pixels and inset 1.5, so the dark key shows as its lower edge.
    r.fill([=](float x, float y) { return key(x, y + s * 0.025f) + s * 0.015f; },
           glossy(cx, cy, s * 0.5f, gold));
}

void heartShape(Raster& r, float cx, float cy, float s) {
    auto h = heart(cx, cy, s);
    r.shadow(h, 0, s * 0.04f, s * 0.08f, 0.3f);
    r.fill(h, hex(0xD93644));
    // The same raised inset as the key's: the darker heart below stays visible as an edge,
    // thickest at the bottom.
    r.fill([=](float x, float y) { return h(x, y + s * 0.02f) + s * 0.03f; },
           glossy(cx, cy - s * 0.1f, s * 0.5f, kRed));
}

// The light is drawn before the body and lid, so it seems to come from behind them. The body is
// the same open or closed; the lid comes last in both cases to cover the body's top edge.
void chestShape(Raster& r, float cx, float cy, float s, bool open) {
    Rgba wood = hex(0xB86B2C), woodDark = hex(0x7A4119), band = hex(0xFFC93C);
    if (open) {
        // Light pouring out of the open chest.
        for (int i = 0; i < 9; ++i) {
            // Nine rays fan out from -160 to -20 degrees in steps of 17.5. Negative angles point
            // up because y grows downwards; the fifth, at -90, goes straight up.
            float a = (-160.0f + 17.5f * static_cast<float>(i)) * 3.14159f / 180.0f;
            float x1 = cx + std::cos(a) * s * 0.62f, y1 = cy - s * 0.05f + std::sin(a) * s * 0.62f;
            r.fill(capsule(cx, cy - s * 0.05f, x1, y1, s * 0.035f), hex(0xFFF3B0, 0.55f));
        }
        r.fill(circle(cx, cy - s * 0.08f, s * 0.24f), hex(0xFFF7CC, 0.8f));
    }
    auto body = roundedRect(cx - s * 0.4f, cy - s * 0.02f, s * 0.8f, s * 0.38f, s * 0.06f);
    r.shadow(body, 0, s * 0.03f, s * 0.06f, 0.3f);
    r.fill(body, woodDark);
    r.fill(roundedRect(cx - s * 0.37f, cy + s * 0.01f, s * 0.74f, s * 0.32f, s * 0.05f), wood);
    r.fill(roundedRect(cx - s * 0.4f, cy + s * 0.1f, s * 0.8f, s * 0.06f, s * 0.02f), band);
    r.fill(roundedRect(cx - s * 0.06f, cy + s * 0.05f, s * 0.12f, s * 0.15f, s * 0.03f), hex(0xFFE27A));
    if (open) {
        // The raised lid narrows towards its top, and a darker inset of the same outline shows its
        // inside.
        auto lid = polygon({{cx - s * 0.4f, cy - s * 0.04f},
                            {cx + s * 0.4f, cy - s * 0.04f},
                            {cx + s * 0.34f, cy - s * 0.34f},
                            {cx - s * 0.34f, cy - s * 0.34f}});
        r.fill(lid, woodDark);
        r.fill([=](float x, float y) { return lid(x, y) + s * 0.025f; }, hex(0x5A2E10));
    } else {
        // The closed lid ends at cy while the body starts 0.02 s above it, so no gap opens between
        // them.
        auto lid = roundedRect(cx - s * 0.42f, cy - s * 0.26f, s * 0.84f, s * 0.26f, s * 0.1f);
        r.fill(lid, woodDark);
        r.fill(roundedRect(cx - s * 0.39f, cy - s * 0.23f, s * 0.78f, s * 0.2f, s * 0.08f),
               shade(wood, 1.1f));
        r.fill(roundedRect(cx - s * 0.42f, cy - s * 0.1f, s * 0.84f, s * 0.05f, s * 0.02f), band);
    }
}

// The triangle reaches 0.42 s to the right but 0.3 s to the left, since its weight lies near the
// flat side. It draws no shadow, so it can go on top of another shape.
void playTriangle(Raster& r, float cx, float cy, float s, Rgba c) {
    r.fill(polygon({{cx - s * 0.3f, cy - s * 0.38f}, {cx + s * 0.42f, cy}, {cx - s * 0.3f, cy + s * 0.38f}}),
           c);
}

void videoShape(Raster& r, float cx, float cy, float s, Rgba body) {
    auto screen = roundedRect(cx - s * 0.45f, cy - s * 0.32f, s * 0.9f, s * 0.64f, s * 0.14f);
    r.shadow(screen, 0, s * 0.04f, s * 0.08f, 0.3f);
    // The gradient's ends match the screen's top and bottom, so the full range from light to dark
    // is seen.
    r.fill(screen, verticalGradient(cy - s * 0.32f, cy + s * 0.32f, shade(body, 1.2f), shade(body, 0.85f)));
    playTriangle(r, cx + s * 0.02f, cy, s * 0.45f, kWhite);
}

// The callback gets the centre and the side length and works in fractions of them. It has finished
// when icon returns, so it isn't kept.
Raster icon(int size, const std::function<void(Raster&, float c, float s)>& draw) {
    Raster r(size, size);
    draw(r, static_cast<float>(size) * 0.5f, static_cast<float>(size));
    return r;
}

// A rounded, raised button face; meant to be drawn nine-sliced with a border
// of a third of its height.
Raster button(Rgba colour) {
    const float w = 240, h = 120;
    Raster r(static_cast<int>(w), static_cast<int>(h));
    // The base ends at y = 118 and the face above it at 108; the 10 dark pixels between them are
    // the button's raised edge.
    r.fill(roundedRect(2, 8, w - 4, h - 10, 40), shade(colour, 0.72f));
    // The radius equals the nine-slice border, 120 / 3 = 40. A larger one would put more of the
    // curve into the part that stretches.
    r.fill(roundedRect(2, 2, w - 4, h - 14, 40), verticalGradient(2, h - 12, shade(colour, 1.18f), colour));
    r.fill(roundedRect(14, 8, w - 28, 26, 13), hex(0xFFFFFF, 0.28f));
    return r;
}

Raster notice(const Font& font, const std::string& label, Rgba accent,
              const std::function<void(Raster&, float cx, float cy, float s)>& badge) {
    const float w = 640, h = 150;
    Raster r(static_cast<int>(w), static_cast<int>(h));
    // A radius of half the height makes the ends half circles: (150 - 24) / 2 = 63.
    auto pill = roundedRect(8, 10, w - 16, h - 24, (h - 24) * 0.5f);
    r.shadow(pill, 0, 6, 14, 0.35f);
    r.fill(pill, accent);
    // The white pill is 6 pixels smaller on all sides, which leaves the accent as an outline.
    r.fill(roundedRect(14, 16, w - 28, h - 36, (h - 36) * 0.5f), kWhite);
    badge(r, 84, h * 0.45f, 104);
    // The text is centred in the space to the right of the badge's centre: 84 + 556 / 2 = 362.
    font.draw(r, label, 84 + (w - 84) * 0.5f, h * 0.45f + 18, 50, kNavy);
    return r;
}

void check(Raster& r, float cx, float cy, float s, Rgba c) {
    // The two strokes share the point (cx - 0.08 s, cy + 0.22 s), so their round ends form a clean
    // corner.
    r.fill(unite(capsule(cx - s * 0.3f, cy, cx - s * 0.08f, cy + s * 0.22f, s * 0.08f),
                 capsule(cx - s * 0.08f, cy + s * 0.22f, cx + s * 0.32f, cy - s * 0.22f, s * 0.08f)),
           c);
}

void cross(Raster& r, float cx, float cy, float s, Rgba c) {
    r.fill(unite(capsule(cx - s * 0.25f, cy - s * 0.25f, cx + s * 0.25f, cy + s * 0.25f, s * 0.08f),
                 capsule(cx - s * 0.25f, cy + s * 0.25f, cx + s * 0.25f, cy - s * 0.25f, s * 0.08f)),
           c);
}

// The disc is 0.9 s wide. It must be drawn before the sign that goes on it.
void roundBadge(Raster& r, float cx, float cy, float s, Rgba c) {
    r.shadow(circle(cx, cy, s * 0.45f), 0, s * 0.04f, s * 0.08f, 0.3f);
    r.fill(circle(cx, cy, s * 0.45f), glossy(cx, cy, s * 0.45f, c));
}

// The HUD's empty life slot: a faint hollow ball, so a slot reads as a life
// to win back rather than as missing art.
Raster emptyLifeSlot() {
    Raster r(128, 128);
    r.fill(circle(64, 64, 50), hex(0xFFFFFF, 0.35f));
    r.fill(ring(64, 64, 50, 7), hex(0x2B3A67, 0.45f));
    return r;
}

// A key's outline where a key is still to be found.
Raster emptyKeySlot(Rgba colour) {
    return icon(128, [colour](Raster& r, float c, float s) {
        auto head = ring(c - s * 0.2f, c, s * 0.18f, s * 0.1f);
        auto shaft = capsule(c, c, c + s * 0.38f, c, s * 0.055f);
        // The callers pass translucent colours. Filling head and shaft as one shape keeps their
        // overlap from being painted twice and turning darker.
        r.fill(unite(head, shaft), colour);
    });
}

// The prize wheel: eight segments, segment i spanning 45 i to 45 (i + 1)
// degrees counter-clockwise from the top, as the wheel's texts sit.
Raster prizeWheel() {
    const float size = 800, c = size / 2, outer = 390, face = 356;
    // One colour per segment: the loop below reads eight, so the two must change together.
    static const unsigned colours[] = {0xFFC93C, 0x3FA9F5, 0xFF9F43, 0x48D163,
                                       0xFF5A5F, 0x9B6BFF, 0x2EC4B6, 0xFF6FB5};
    Raster r(static_cast<int>(size), static_cast<int>(size));
    r.shadow(circle(c, c, outer), 0, 10, 18, 0.35f);
    r.fill(circle(c, c, outer), hex(0xE39B0B));
    r.fill(circle(c, c, outer - 8), glossy(c, c, outer, kYellow));
    const float pi = 3.14159265f;
    for (int i = 0; i < 8; ++i) {
        const Rgba colour = hex(colours[i]);
        const float from = 45.0f * static_cast<float>(i), to = from + 45.0f;
        // A segment is the disc cut by a wedge. The wedge is written out here as a distance
        // function, like the other shapes.
        r.fill(intersect(circle(c, c, face),
                         [=](float x, float y) {
                             // Counter-clockwise from the top on screen: x left, y up.
                             float a = std::atan2(-(x - c), -(y - c)) * 180.0f / pi;
                             // atan2 gives -180 to 180, and this moves it to 0 to 360. A point 30
                             // left of the centre and 52 above it is at 30 degrees, inside segment
                             // 0.
                             if (a < 0) a += 360;
                             // The smaller gap to the two edges, in degrees: positive inside the
                             // wedge, negative outside. At 30 degrees in segment 0 it is min(30,
                             // 15) = 15.
                             const float inside = std::min(a - from, to - a);
                             // Degrees times the radius give an arc length in pixels, the unit of
                             // the circle it is intersected with: 15 degrees at radius 60 is about
                             // 15.7. The minus sign makes the inside negative.
                             return -inside * std::hypot(x - c, y - c) * pi / 180.0f;
                         }),
               [=](float x, float y) {
                   const float d = std::hypot(x - c, y - c) / face;
                   // The colour goes from 1.15 brightness at the centre down to 0.9 at the rim.
                   return shade(colour, 1.15f - 0.25f * d);
               });
    }
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i) * pi / 180.0f;
        // The dividers are drawn after all segments, so they hide the joints. Both offsets are
        // subtracted because angles run counter-clockwise from the top: 90 degrees points left.
        r.fill(capsule(c, c, c - std::sin(a) * face, c - std::cos(a) * face, 4), kWhite);
    }
    for (int i = 0; i < 16; ++i) {
        // The half step of 11.25 puts two dots on the rim beside a segment and none in line with a
        // divider, which lie at multiples of 45.
        const float a = (11.25f + 22.5f * static_cast<float>(i)) * pi / 180.0f;
        r.fill(circle(c - std::sin(a) * (outer - 18), c - std::cos(a) * (outer - 18), 9), hex(0xFFF6D0));
    }
    // The hub goes on last to hide where the dividers cross.
    r.fill(circle(c, c, 70), hex(0xE39B0B));
    r.fill(circle(c, c, 62), glossy(c, c, 62, kYellow));
    r.fill(star(c, c, 38, 17, 5), hex(0xFFF1B8));
    return r;
}

// The wheel's pointer, pointing down onto the segment that wins.
Raster wheelPointer() {
    Raster r(120, 150);
    // The round head and the triangle overlap, and their union has one outline; the tip is at y =
    // 144.
    auto pin = unite(circle(60, 48, 44), polygon({{22, 70}, {98, 70}, {60, 144}}));
    r.shadow(pin, 0, 5, 8, 0.35f);
    r.fill(pin, hex(0xC0392B));
    // The lambda copies pin and insets it by 6, which leaves the dark red as a border.
    r.fill([pin](float x, float y) { return pin(x, y) + 6; }, glossy(60, 48, 44, kRed));
    r.fill(circle(60, 48, 16), kWhite);
    return r;
}

// A settings switch: a pill track, its knob at the left (off) or right (on).
Raster toggle(bool on) {
    // Both states use the same size and track and differ in colours and knob place, so swapping
    // the pictures moves nothing else.
    const float w = 200, h = 100;
    Raster r(static_cast<int>(w), static_cast<int>(h));
    auto track = roundedRect(4, 8, w - 8, h - 16, (h - 16) / 2);
    r.fill(track, on ? shade(kGreen, 0.8f) : hex(0x8E9AB5));
    r.fill(roundedRect(8, 12, w - 16, h - 24, (h - 24) / 2), on ? kGreen : hex(0xB8C2D6));
    // The knob's centre is 50 pixels from its end of the track: x = 50 when off, 150 when on.
    const float knob = on ? w - 50 : 50;
    r.shadow(circle(knob, h / 2, 34), 0, 3, 6, 0.3f);
    r.fill(circle(knob, h / 2, 34), kWhite);
    return r;
}

// The frame around the chosen tab of a shop.
Raster tabFrame() {
    Raster r(192, 192);
    // Cutting the inner square out leaves a 14 pixel frame with a transparent middle, so what lies
    // behind the frame stays visible.
    r.fill(subtract(roundedRect(4, 4, 184, 184, 48), roundedRect(18, 18, 156, 156, 38)), kYellow);
    return r;
}

} // namespace

// The painters run after this function has returned, so they must own what they use: a painter
// here may capture by value but not refer to a local variable.
std::vector<Picture> uiPictures() {
    std::vector<Picture> out;
    // add itself may hold out by reference because it is called only while this function runs.
    // Path and painter are moved into the list.
    auto add = [&](std::string path, std::function<Raster(const Font&)> paint) {
        out.push_back({std::move(path), std::move(paint)});
    };

    // Pickups and rewards.
    add("Images/coin", [](const Font&) {
        // The radius is about 54 of the 64 pixels available, which leaves room for the shadow.
        return icon(128, [](Raster& r, float c, float s) { coinShape(r, c, c, s * 0.42f); });
    });
    add("Images/key", [](const Font&) {
        return icon(128, [](Raster& r, float c, float s) { keyShape(r, c, c, s * 0.9f); });
    });
    add("Images/key_empty", [](const Font&) { return emptyKeySlot(hex(0x2B3A67, 0.35f)); });
    // The same slot for the dark backdrops of the win and lose panels.
    add("Images/key_empty_light", [](const Font&) { return emptyKeySlot(hex(0xFFFFFF, 0.55f)); });
    add("Images/life", [](const Font&) {
        // The heart is moved down by 4 percent of the side; its notice moves it down by 4 pixels.
        return icon(128, [](Raster& r, float c, float s) { heartShape(r, c, c + s * 0.04f, s * 0.8f); });
    });
    add("Images/OpenBox", [](const Font&) {
        return icon(256,
                    [](Raster& r, float c, float s) { chestShape(r, c, c + s * 0.05f, s * 0.9f, true); });
    });
    add("Images/chest", [](const Font&) {
        // Centre and size are the same as for the open chest, so the body stays in place when one
        // picture replaces the other.
        return icon(256,
                    [](Raster& r, float c, float s) { chestShape(r, c, c + s * 0.05f, s * 0.9f, false); });
    });
    add("Images/video", [](const Font&) {
        return icon(128, [](Raster& r, float c, float s) { videoShape(r, c, c, s * 0.9f, kPurple); });
    });

    add("Images/ball_slot", [](const Font&) { return emptyLifeSlot(); });

    // Notices: a pill with a badge and a short line.
    add("Images/GetCion", [](const Font& f) {
        // The badge lambda gets 104 as s, so the coin's radius is about 44, in the same proportion
        // as in the coin icon.
        return notice(f, "+10 Coins", kYellow,
                      [](Raster& r, float x, float y, float s) { coinShape(r, x, y, s * 0.42f); });
    });
    add("Images/GetKey", [](const Font& f) {
        return notice(f, "Key found!", kYellow,
                      [](Raster& r, float x, float y, float s) { keyShape(r, x, y, s * 0.9f); });
    });
    add("Images/GetHp", [](const Font& f) {
        return notice(f, "+1 Life", kRed,
                      [](Raster& r, float x, float y, float s) { heartShape(r, x, y + 4, s * 0.8f); });
    });
    add("Images/YesGet", [](const Font& f) {
        return notice(f, "Unlocked!", kGreen, [](Raster& r, float x, float y, float s) {
            // The green disc comes first, then the white tick on it.
            roundBadge(r, x, y, s, kGreen);
            check(r, x, y, s, kWhite);
        });
    });
    add("Images/NoCion", [](const Font& f) {
        return notice(f, "Not enough coins", kRed, [](Raster& r, float x, float y, float s) {
            coinShape(r, x, y, s * 0.42f);
            // The cross is half size and set to the lower right, about 23 pixels each way, so the
            // coin stays recognisable.
            cross(r, x + s * 0.22f, y + s * 0.22f, s * 0.5f, kRed);
        });
    });
    add("Images/YesAdvertising", [](const Font& f) {
        return notice(f, "Reward received!", kGreen,
                      [](Raster& r, float x, float y, float s) { videoShape(r, x, y, s * 0.9f, kGreen); });
    });
    add("Images/NowAdvertising", [](const Font& f) {
        return notice(f, "Video not ready", kOrange,
                      [](Raster& r, float x, float y, float s) { videoShape(r, x, y, s * 0.9f, kOrange); });
    });
    add("Images/No_Advertising", [](const Font& f) {
        return notice(f, "No video now", kRed, [](Raster& r, float x, float y, float s) {
            // The grey body sets this apart from the other video notices, and the cross covers its
            // lower right corner.
            videoShape(r, x, y, s * 0.9f, hex(0x9AA3B5));
            cross(r, x + s * 0.25f, y + s * 0.22f, s * 0.45f, kRed);
        });
    });

    // Buttons and panels (drawn nine-sliced).
    add("UI/button_green", [](const Font&) { return button(kGreen); });
    add("UI/button_yellow", [](const Font&) { return button(kYellow); });
    add("UI/button_red", [](const Font&) { return button(kRed); });
    add("UI/button_blue", [](const Font&) { return button(kBlue); });
    add("UI/button_purple", [](const Font&) { return button(kPurple); });
    add("UI/button_grey", [](const Font&) { return button(hex(0xB8C2D6)); });
    add("UI/panel", [](const Font&) {
        Raster r(192, 192);
        // The outer box shows 6 pixels at the top and sides of the white one and 8 at the bottom,
        // so the panel seems slightly raised.
        auto box = roundedRect(6, 6, 180, 180, 56);
        r.shadow(box, 0, 6, 12, 0.3f);
        r.fill(box, hex(0xCFE3FF));
        r.fill(roundedRect(12, 12, 168, 166, 50), verticalGradient(12, 178, kWhite, hex(0xF2F7FF)));
        return r;
    });
    add("UI/ribbon", [](const Font&) {
        Raster r(480, 120);
        auto band = roundedRect(30, 14, 420, 84, 28);
        // The tails are drawn first and run under the band, which starts at x = 30 while the left
        // tail reaches 60. Their darker shade puts them behind it.
        r.fill(polygon({{0, 40}, {60, 40}, {60, 104}, {0, 104}, {22, 72}}), shade(kOrange, 0.75f));
        r.fill(polygon({{480, 40}, {420, 40}, {420, 104}, {480, 104}, {458, 72}}), shade(kOrange, 0.75f));
        r.fill(band, verticalGradient(14, 98, shade(kOrange, 1.15f), kOrange));
        return r;
    });
    add("UI/round", [](const Font&) {
        Raster r(128, 128);
        // A radius of 62 in a half width of 64 keeps the smooth edge clear of the raster's border.
        r.fill(circle(64, 64, 62), kWhite);
        return r;
    });
    add("UI/white", [](const Font&) {
        Raster r(8, 8);
        // A distance of -1 everywhere means that all points are inside, so the whole raster is
        // filled.
        r.fill([](float, float) { return -1.0f; }, kWhite);
        return r;
    });
    add("UI/bar_back", [](const Font&) {
        Raster r(256, 48);
        r.fill(roundedRect(2, 2, 252, 44, 22), hex(0x1F2A4D, 0.45f));
        return r;
    });
    add("UI/bar_fill", [](const Font&) {
        Raster r(256, 48);
        // The raster has the size of bar_back, and the fill is 4 pixels smaller on all sides, so
        // laid over it the back shows as a border.
        r.fill(roundedRect(6, 6, 244, 36, 18), verticalGradient(6, 42, hex(0x8CF0A0), kGreen));
        return r;
    });
    add("UI/multiplier_bar", [](const Font& f) {
        // Five slots x2 x3 x5 x3 x2, the arrow sweeps across them.
        Raster r(600, 110);
        static const char* labels[] = {"x2", "x3", "x5", "x3", "x2"};
        // Colours and labels share an index; equal multipliers have equal colours.
        static const unsigned colours[] = {0x48D163, 0x3FA9F5, 0xFF5A5F, 0x3FA9F5, 0x48D163};
        r.fill(roundedRect(0, 8, 600, 96, 30), hex(0x2B3A67));
        for (int i = 0; i < 5; ++i) {
            // Slots are 110 wide and start 117 apart, which leaves gaps of 7. Slot 2 runs from 242
            // to 352 with its label at 297.
            float x = 8.0f + static_cast<float>(i) * 117.0f;
            r.fill(roundedRect(x, 16, 110, 80, 22), hex(colours[i]));
            f.draw(r, labels[i], x + 55, 72, 44, kWhite);
        }
        return r;
    });
    add("UI/arrow_down", [](const Font&) {
        Raster r(64, 64);
        auto tri = polygon({{6, 8}, {58, 8}, {32, 58}});
        r.shadow(tri, 0, 3, 6, 0.3f);
        r.fill(tri, kWhite);
        // The inset of 5 leaves the white triangle below as an outline.
        r.fill([tri](float x, float y) { return tri(x, y) + 5; }, kYellow);
        return r;
    });

    // Small white glyphs, tinted by the panels.
    auto glyph = [&](std::string name, std::function<void(Raster&)> draw) {
        // draw is copied into the painter: a reference to this parameter would be dead by the time
        // the picture is painted.
        add("Icons/" + name, [draw](const Font&) {
            Raster r(96, 96);
            draw(r);
            return r;
        });
    };
    glyph("pause", [](Raster& r) {
        r.fill(roundedRect(26, 20, 16, 56, 6), kWhite);
        r.fill(roundedRect(54, 20, 16, 56, 6), kWhite);
    });
    glyph("play", [](Raster& r) { playTriangle(r, 50, 48, 70, kWhite); });
    glyph("close", [](Raster& r) { cross(r, 48, 48, 90, kWhite); });
    glyph("check", [](Raster& r) { check(r, 48, 50, 90, kWhite); });
    glyph("home", [](Raster& r) {
        // The door reaches y = 86 and the walls end at 80, so the cut goes through the bottom edge
        // and leaves an open doorway.
        r.fill(subtract(unite(polygon({{48, 14}, {84, 46}, {12, 46}}), roundedRect(22, 42, 52, 38, 6)),
                        roundedRect(40, 56, 16, 30, 4)),
               kWhite);
    });
    glyph("gear", [](Raster& r) {
        // The circle of radius 32 covers the star's valleys at 30, so just the eight tips stand
        // out, as teeth. The hole is cut last, from the whole.
        r.fill(subtract(unite(star(48, 48, 40, 30, 8, 0), circle(48, 48, 32)), circle(48, 48, 13)), kWhite);
    });
    glyph("music", [](Raster& r) {
        r.fill(
            unite(unite(circle(34, 70, 12), circle(66, 62, 12)),
                  unite(polygon(
                            {{40, 20}, {78, 12}, {78, 62}, {72, 62}, {72, 24}, {46, 30}, {46, 70}, {40, 70}}),
                        roundedRect(40, 18, 38, 10, 3))),
            kWhite);
    });
    glyph("sound", [](Raster& r) {
        r.fill(polygon({{14, 36}, {30, 36}, {50, 18}, {50, 78}, {30, 60}, {14, 60}}), kWhite);
        // 58 - x is negative to the right of x = 58, so the intersection keeps the ring's right
        // side as a sound wave. The second wave does the same with a wider ring.
        r.fill(intersect(ring(50, 48, 20, 7), [](float x, float) { return 58 - x; }), kWhite);
        r.fill(intersect(ring(50, 48, 34, 7), [](float x, float) { return 60 - x; }), kWhite);
    });
    glyph("vibrate", [](Raster& r) {
        r.fill(subtract(roundedRect(32, 14, 32, 68, 8), roundedRect(38, 22, 20, 48, 3)), kWhite);
        // The two bars mirror each other about the middle, 30 pixels to either side of x = 48.
        r.fill(capsule(18, 34, 18, 62, 4), kWhite);
        r.fill(capsule(78, 34, 78, 62, 4), kWhite);
    });
    glyph("shop", [](Raster& r) {
        r.fill(roundedRect(16, 34, 64, 50, 10), kWhite);
        // y - 36 is negative above y = 36, which keeps the upper half of the ring as the handle.
        // The bag starts at 34, so the two overlap and join.
        r.fill(intersect(ring(48, 34, 16, 7), [](float, float y) { return y - 36; }), kWhite);
    });
    glyph("ball", [](Raster& r) { r.fill(subtract(circle(48, 48, 36), ring(48, 48, 22, 6)), kWhite); });
    glyph("sky", [](Raster& r) {
        r.fill(unite(unite(circle(36, 56, 18), circle(56, 48, 22)), roundedRect(18, 56, 64, 20, 10)), kWhite);
    });
    glyph("wheel", [](Raster& r) {
        r.fill(ring(48, 48, 34, 8), kWhite);
        for (int i = 0; i < 4; ++i) {
            // Four lines through the centre, 45 degrees apart, already make eight spokes, so half
            // a turn is enough.
            float a = static_cast<float>(i) * 3.14159f / 4.0f;
            r.fill(capsule(48 - 30 * std::cos(a), 48 - 30 * std::sin(a), 48 + 30 * std::cos(a),
                           48 + 30 * std::sin(a), 4),
                   kWhite);
        }
        r.fill(circle(48, 48, 9), kWhite);
    });
    glyph("gift", [](Raster& r) {
        r.fill(roundedRect(18, 40, 60, 42, 6), kWhite);
        // The lid is 4 pixels wider than the box on both sides and overlaps it by 4 in height, so
        // no gap shows.
        r.fill(roundedRect(14, 28, 68, 16, 5), kWhite);
        r.fill(unite(circle(38, 22, 9), circle(58, 22, 9)), kWhite);
    });
    glyph("lock", [](Raster& r) {
        r.fill(roundedRect(22, 44, 52, 40, 8), kWhite);
        // The ring is kept down to y = 46 and the body starts at 44, so the shackle runs into it.
        r.fill(intersect(ring(48, 42, 18, 8), [](float, float y) { return y - 46; }), kWhite);
    });
    glyph("hand", [](Raster& r) {
        // A pointing finger for the "drag to play" hint.
        r.fill(unite(capsule(48, 16, 48, 52, 9), roundedRect(30, 44, 40, 40, 14)), kWhite);
    });
    glyph("mode", [](Raster& r) {
        r.fill(roundedRect(14, 14, 30, 30, 8), kWhite);
        r.fill(roundedRect(52, 14, 30, 30, 8), kWhite);
        r.fill(roundedRect(14, 52, 30, 30, 8), kWhite);
        r.fill(roundedRect(52, 52, 30, 30, 8), kWhite);
    });

    // Loading screen.
    add("UI/loading_background", [](const Font& f) {
        Raster r(540, 960);
        r.fill([](float, float) { return -1.0f; }, verticalGradient(0, 960, hex(0x7CC8FF), hex(0xE6F6FF)));
        for (int i = 0; i < 7; ++i) {
            // i * 37 % 60 gives 0, 37, 14, 51, 28, 5 and 42: heights that look scattered but are
            // the same on each run.
            float x = 40.0f + static_cast<float>(i) * 80.0f, y = 640.0f + static_cast<float>((i * 37) % 60);
            // The two circles of a cloud are filled as one shape, since the white is translucent
            // and their overlap would otherwise look brighter.
            r.fill(unite(circle(x, y, 46), circle(x + 40, y + 14, 36)), hex(0xFFFFFF, 0.85f));
        }
        r.fill(circle(270, 360, 86), glossy(270, 360, 86, hex(0xFF6F61)));
        f.draw(r, "ROLLWAY", 270, 560, 86, kNavy);
        return r;
    });
    // The economy's panels: prize wheel, settings switches, shop tabs and arrows.
    add("UI/wheel", [](const Font&) { return prizeWheel(); });
    add("UI/wheel_pointer", [](const Font&) { return wheelPointer(); });
    add("UI/toggle_off", [](const Font&) { return toggle(false); });
    add("UI/toggle_on", [](const Font&) { return toggle(true); });
    add("UI/tab_frame", [](const Font&) { return tabFrame(); });
    glyph("left", [](Raster& r) { r.fill(polygon({{64, 14}, {64, 82}, {22, 48}}), kWhite); });
    // This is the left arrow mirrored about the middle of the 96 pixels: x becomes 96 - x, so 22
    // turns into 74.
    glyph("right", [](Raster& r) { r.fill(polygon({{32, 14}, {32, 82}, {74, 48}}), kWhite); });
    return out;
}

} // namespace imagegen
