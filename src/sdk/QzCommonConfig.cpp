/*
 * Turns the local configuration's JSON into the record of the platform the game runs on. The
 * WeChat branch is strict and stops at the first missing key, the Android branch takes what is
 * there, and with neither flag set a debug record with its defaults is made.
 */
#include "sdk/QzCommonConfig.h"

#include "engine/core/Log.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzText.h"
#include "sdk/QzUtils.h"

namespace {

// The mini-game branch cannot run without these, checked in this order.
bool requireKey(const nlohmann::ordered_json& data, const char* key) {
    if (data.contains(key)) return true;
    engine::Log::error(std::string("本地配置数据不包含‘") + key + "’字段，联系运营获取并配置");
    return false;
}

} // namespace

bool QzCommonConfig::init_local_config(const nlohmann::ordered_json* data) {
    if (!data || data->is_null()) {
        QzUtils::showLog("本地配置为空，验证失败！", QzLogType::Error);
        return false;
    }
    if (PlatUtils::isWechat) {
        // The record exists before the checks run, so after a false return it may be there but
        // only partly filled; the result decides, not the pointer.
        wechatConfig = std::make_unique<QzWechatConfig>();
        if (!requireKey(*data, "app_id")) return false;
        wechatConfig->appId = QzText::of(data->at("app_id"));
        if (!requireKey(*data, "banner_configs")) return false;
        wechatConfig->bannerAdConfigs = data->at("banner_configs");
        if (!requireKey(*data, "version")) return false;
        wechatConfig->version = QzText::of(data->at("version"));
        if (!requireKey(*data, "reward_video_pos_id")) return false;
        wechatConfig->reward_video_pos_id = QzText::of(data->at("reward_video_pos_id"));
        if (!requireKey(*data, "interstitial_configs")) return false;
        wechatConfig->intersitialAdConfigs = data->at("interstitial_configs");
        return true;
    }
    if (PlatUtils::isAndroid) {
        androidConfig = std::make_unique<QzNativeAndroidConfig>();
        if (data->contains("app_id")) androidConfig->appId = QzText::of(data->at("app_id"));
        if (data->contains("version")) androidConfig->version = QzText::of(data->at("version"));
        if (data->contains("channel")) {
            androidConfig->channel = QzText::of(data->at("channel"));
            // The channel is also copied to PlatUtils; without the key, native_channel keeps the
            // value it had.
            PlatUtils::native_channel = androidConfig->channel;
        }
        return true;
    }
    debugConfig = std::make_unique<QzDebugConfig>();
    return true;
}
