/*
 * Binds the names that templates use to the SDK's component types and their settable members. Each
 * add call registers one type, and the chained field calls attach a name to a member pointer of
 * that type.
 */
#include "sdk/SdkComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "sdk/NativeBannerAd.h"
#include "sdk/NativeIconAd.h"
#include "sdk/NativeIntersititialAd.h"
#include "sdk/QzUtils.h"
#include "engine/ui/Text.h"
#include "sdk/RecommentIcon.h"
#include "sdk/SdkWidgets.h"
#include "sdk/bannerad.h"
#include "sdk/insterad.h"

void registerSdkComponents(engine::ComponentRegistry& registry) {
    // The strings are the contract with the templates: renaming a C++ member leaves them valid,
    // but changing a string breaks each template that still uses the old spelling.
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
    // Only the public settings are exposed; the swing state stays private and starts from its
    // defaults in the header.
    registry.add<RecommentIcon>("RecommentIcon")
        .field("gameId", &RecommentIcon::gameId)
        .field("gameTitle", &RecommentIcon::gameTitle)
        .field("backGround", &RecommentIcon::backGround)
        .field("txtTitle", &RecommentIcon::txtTitle)
        .field("ra_speed", &RecommentIcon::ra_speed);
    registry.add<bannerad>("bannerad").field("pos", &bannerad::pos);
    registry.add<insterad>("insterad").field("pos", &insterad::pos);
}
