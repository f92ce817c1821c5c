#pragma once

#include "sdk/QzNativeAdPlaceholder.h"

// The interstitial placeholder, in the middle of the screen until closed.
class NativeIntersititialAd : public QzNativeAdPlaceholder {
protected:
    Look look() const override;
    void logButton(const std::string& btnName) const override;
    const char* clickLine() const override { return "点击了原生插屏广告"; }
};
