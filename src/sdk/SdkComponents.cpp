#include "sdk/SdkComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "sdk/NativeBannerAd.h"
#include "sdk/NativeIconAd.h"
#include "sdk/NativeIntersititialAd.h"
#include "sdk/QzUtils.h"
#include "sdk/SdkWidgets.h"

void registerSdkComponents(engine::ComponentRegistry& registry) {
    registry.add<QzUtils>("QzUtils")
        .field("moreGamesWidgetPrefab", &QzUtils::moreGamesWidgetPrefab)
        .field("privacyWidgetPrefab", &QzUtils::privacyWidgetPrefab)
        .field("nativeBannerPrefab", &QzUtils::nativeBannerPrefab)
        .field("nativeIntersitialPrefab", &QzUtils::nativeIntersitialPrefab)
        .field("nativeIconPrefab", &QzUtils::nativeIconPrefab);
    registry.add<NativeBannerAd>("NativeBannerAd");
    registry.add<NativeIconAd>("NativeIconAd");
    registry.add<NativeIntersititialAd>("NativeIntersititialAd");
    registry.add<MoreGameWidget>("MoreGameWidget");
    registry.add<PrivacyWidget>("PrivacyWidget");
}
