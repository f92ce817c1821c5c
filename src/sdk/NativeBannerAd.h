#pragma once

#include "sdk/QzNativeAdPlaceholder.h"

// The banner placeholder, across the bottom of the screen.
class NativeBannerAd : public QzNativeAdPlaceholder {
protected:
    Look look() const override;
    void logButton(const std::string& btnName) const override;
    const char* clickLine() const override { return "点击了原生Banner广告"; }
};
