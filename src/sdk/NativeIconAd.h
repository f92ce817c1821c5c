#pragma once

#include "sdk/QzNativeAdPlaceholder.h"

// The floating-icon placeholder, placed by its request's record.
class NativeIconAd : public QzNativeAdPlaceholder {
protected:
    Look look() const override;
    void logButton(const std::string& btnName) const override;
    const char* clickLine() const override { return "点击了原生悬浮ICON广告"; }
};
