/*
 * Lays out the interstitial as an 800 by 1000 panel with three buttons; button names go through
 * QzUtils::showLog, not straight to the engine log.
 */
#include "sdk/NativeIntersititialAd.h"

#include "sdk/QzUtils.h"

NativeIntersititialAd::Look NativeIntersititialAd::look() const {
    return {{800, 1000},
            {{{"BtnDownLoad", {700, 700}, {0, 80}, "插屏广告"},
              {"BtnHideDownLoad", {300, 100}, {0, -400}, "立即下载"},
              {"BtnClose", {80, 80}, {360, 460}, "×"}}}};
}

void NativeIntersititialAd::logButton(const std::string& btnName) const {
    QzUtils::showLog("NativeIntersititialAd btnName >>>" + btnName);
}
