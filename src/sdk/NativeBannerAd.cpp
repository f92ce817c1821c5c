/*
 * Lays out the banner as a 1080 by 200 panel with three buttons, and writes the name of a button
 * to the engine log.
 */
#include "sdk/NativeBannerAd.h"

#include "engine/core/Log.h"

NativeBannerAd::Look NativeBannerAd::look() const {
    return {{1080, 200},
            {{{"BtnDownLoad", {760, 160}, {-100, 0}, "广告 Banner"},
              {"BtnHideDownLoad", {160, 60}, {430, -60}, "下载"},
              {"BtnClose", {60, 60}, {505, 65}, "×"}}}};
}

void NativeBannerAd::logButton(const std::string& btnName) const {
    engine::Log::info("NativeBanner btnName >>>" + btnName);
}
