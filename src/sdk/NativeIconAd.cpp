/*
 * Lays out the floating icon as a 200 by 200 square with three buttons, and writes a button's name
 * to the engine log.
 */
#include "sdk/NativeIconAd.h"

#include "engine/core/Log.h"

NativeIconAd::Look NativeIconAd::look() const {
    return {{200, 200},
            {{{"BtnDownLoad", {180, 140}, {0, 20}, "ICON"},
              {"BtnHideDownLoad", {180, 40}, {0, -75}, "下载"},
              {"BtnClose", {50, 50}, {85, 85}, "×"}}}};
}

void NativeIconAd::logButton(const std::string& btnName) const {
    engine::Log::info("NativeIcon btnName >>>" + btnName);
}
