#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/AdAgent.h"
#include "sdk/QzAdParame.h"
#include "sdk/RewardVideoCallBack.h"
#include "sdk/VnAdStatus.h"
#include "sdk/VnAdType.h"

// The one way the game asks for ads. It applies the ad policy (initialised
// SDK, a quiet period after start-up, spacing between interstitials, an
// optional delay before one) and hands what it accepts to the platform's
// agent; it also routes the host's rewarded-video result to the waiting
// call-back.
class QzAdManager {
public:
    QzAdManager();

    void showBannerAd(int location);
    void hideBannerAd();
    void showIntersititialAd(int location);
    // Later exactly one of cb's actions runs; a newer request replaces an
    // unanswered one. Without cb the stored pair is left waiting.
    void showReardVideoAd(std::optional<RewardVideoCallBack> cb = std::nullopt);
    void showIntersitialVideoAd();
    void showNativeIconAd(QzAdParame& p);
    void hideNativeIcon();
    void showCustomAd(const QzAdParame& p);
    void hideCustomAd(int location);
    void initAdConfig();

    // The host's answer to a rewarded video: {"code": 1 | other, "msg": text}.
    void rewardVideoAdCallBack(const std::string& result);
    void adShowListener(VnAdType type, VnAdStatus status, const nlohmann::ordered_json& data);
    // Shows a banner and moves button above it (the mini-game branch may
    // first hold the banner back for a while).
    void ShowMoveBtnBanner(int location, engine::GameObject* button);
    void showLoadPageWechatInterstitialAd(const std::string& id,
                                          const std::function<void()>& closeAdOrLoadFailAction);

    // Gate A: no ads during the quiet period after start-up.
    bool checkShowAdTime();
    // Gate B: least time between accepted interstitials; passing restarts it.
    bool checkInsertAdTime();

    std::optional<RewardVideoCallBack> rewardVideoCallBackObj;
    std::unique_ptr<AdAgent> adAgent;
    int bannerShowCount = 0;
    float bannerHeight = 315;
    std::int64_t _insertLastShowTime = 0;
    int moveBtnBannerShowCount = 0;
    int moveBtnBannerRequestCount = 0;
    bool isMoveBtnBanner = false;
    engine::Ref<engine::GameObject> moveButton;

private:
    void moveBannerAdButton();
};
