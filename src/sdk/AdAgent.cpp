/*
 * Holds what the platform agents share: the table of switches per ad location and the timers that
 * must stop with the agent. readLocationConfigs fills the table and configAt reads it, while the
 * timed interstitials are requested through the ad manager rather than from the agent directly. A
 * bad array element is logged and the others still load.
 */
#include "sdk/AdAgent.h"

#include "sdk/QzAdManager.h"
#include "sdk/QzText.h"
#include "sdk/QzTimer.h"
#include "sdk/QzUtils.h"

AdAgent::~AdAgent() {
    // Timers outlive the agent otherwise and would call into it.
    QzTimer::ClearTimer(refreshBannerTimer);
    QzTimer::ClearTimer(refreshIconTimer);
    QzTimer::ClearTimer(timedIntersititialTimer_);
}

// Looked up with find and returned by value, so asking for an unknown location adds nothing to the
// table.
QzAdConfig AdAgent::configAt(int location) const {
    auto it = adConfigs.find(location);
    return it != adConfigs.end() ? it->second : QzAdConfig{};
}

namespace {

// A switch is on unless the settings clearly turn it off: an absent key and text that is not a
// boolean both give true, but only the second is logged.
bool readSwitch(const nlohmann::ordered_json& element, const char* key, std::size_t index) {
    if (!element.contains(key)) return true;
    const std::string text = QzText::of(element[key]);
    if (auto value = QzText::toBool(text)) return *value;
    QzUtils::showLog("ad_location_configs 第" + std::to_string(index) + "项的 " + key + " 不是布尔值（" +
                         text + "），按 true 处理",
                     QzLogType::Error);
    return true;
}

} // namespace

void AdAgent::readLocationConfigs(const nlohmann::ordered_json& node) {
    if (!node.is_array()) {
        QzUtils::showLog("ad_location_configs 应为数组，已忽略：" + node.dump(), QzLogType::Error);
        return;
    }
    for (std::size_t i = 0; i < node.size(); ++i) {
        const auto& element = node[i];
        std::optional<int> location;
        if (element.is_object() && element.contains("location"))
            location = QzText::toInt(QzText::of(element["location"]));
        // Without a location there is no key to store the switches under, so the element is
        // dropped.
        if (!location) {
            QzUtils::showLog("ad_location_configs 第" + std::to_string(i) +
                                 "项缺少有效的 location，已忽略：" + element.dump(),
                             QzLogType::Error);
            continue;
        }
        QzAdConfig config;
        config.location = *location;
        config.show_banner_ad = readSwitch(element, "show_banner_ad", i);
        config.show_intersitial_ad = readSwitch(element, "show_intersitial_ad", i);
        // Assignment replaces, so of two elements with the same location the later one wins.
        adConfigs[*location] = config;
    }
}

void AdAgent::startTimedIntersititial(float period) {
    // The earlier timer is cleared first, so a second call replaces it instead of leaving two
    // running.
    QzTimer::ClearTimer(timedIntersititialTimer_);
    timedIntersititialTimer_ = QzTimer::SetInterval(
        period,
        [] {
            // The callback captures nothing and looks the manager up at each tick; while there is
            // none, the tick only logs.
            QzUtils::showLog("定时调用插屏广告！");
            if (QzUtils::adManager) QzUtils::adManager->showIntersititialAd(99999);
        },
        -1);
}
