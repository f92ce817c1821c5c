#pragma once

namespace engine {
class ComponentRegistry;
}

// The SDK's components for templates. Fields:
//   QzUtils  moreGamesWidgetPrefab, privacyWidgetPrefab, nativeBannerPrefab,
//            nativeIntersitialPrefab, nativeIconPrefab (template paths)
//   NativeBannerAd, NativeIconAd, NativeIntersititialAd (no fields)
void registerSdkComponents(engine::ComponentRegistry& registry);
