/*
 * Formats the ad switches of one location as text for log lines.
 */
#include "sdk/QzAdConfig.h"

#include "sdk/QzText.h"

std::string QzAdConfig::toString() const {
    return "#location=" + std::to_string(location) + " #show_banner_ad=" + QzText::of(show_banner_ad) +
           " #show_intersitial_ad=" + QzText::of(show_intersitial_ad);
}
