/*
 * Builds the placement record for an ad and writes it as a log line or as JSON for the host. The
 * other constructors all delegate to the default one, so each record starts with the current
 * screen size.
 */
#include "sdk/QzAdParame.h"

#include "engine/core/Engine.h"
#include "sdk/QzText.h"

QzAdParame::QzAdParame() {
    // A record may be made before the engine exists; the sizes then stay 0.
    if (engine::Engine::exists()) {
        winSizeWidth = engine::app().screenWidth;
        winSizeHeight = engine::app().screenHeight;
    }
}

QzAdParame::QzAdParame(int location_, bool isTimeRefresh_) : QzAdParame() {
    location = location_;
    isTimeRefresh = isTimeRefresh_;
}

QzAdParame::QzAdParame(engine::GameObject* parent_, float left_, float top_, float right_, float bottom_)
    : QzAdParame(parent_, left_, top_, right_, bottom_, 1) {}

QzAdParame::QzAdParame(engine::GameObject* parent_, float left_, float top_, float right_, float bottom_,
                       float scale_)
    : QzAdParame() {
    parent = parent_;
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
    scale = scale_;
}

std::string QzAdParame::toString() const {
    // A missing parent is logged as an empty name.
    return "adParame: #location=" + std::to_string(location) + "  #parent=" + (parent ? parent->name() : "") +
           " #left=" + QzText::of(left) + " #top=" + QzText::of(top) + " #right=" + QzText::of(right) +
           " #bottom=" + QzText::of(bottom) + " #scale=" + QzText::of(scale);
}

nlohmann::ordered_json QzAdParame::toJson() const {
    // Unused edges are sent as they are, so the receiver sees -1 for an edge that was never set.
    return {{"location", location},
            {"isTimeRefresh", isTimeRefresh},
            {"parent", nullptr},
            {"left", left},
            {"top", top},
            {"right", right},
            {"bottom", bottom},
            {"scale", scale},
            {"winSizeWidth", winSizeWidth},
            {"winSizeHeight", winSizeHeight}};
}
