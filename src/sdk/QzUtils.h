#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/QzAdManager.h"
#include "sdk/QzAdParame.h"
#include "sdk/HttpRequestCallBack.h"
#include "sdk/QzCommonConfig.h"
#include "sdk/QzHttpClient.h"
#include "sdk/QzLogType.h"
#include "sdk/QzTool.h"
#include "sdk/VibrateType.h"

// The publisher SDK's entry point. Created on a scene object of the first
// scene, it loads the configuration, picks the platform branch, creates the
// ad manager and the platform tool and waits for the tool's announcement
// that the server side is initialised. Afterwards the whole game uses it as
// a static facade.
class QzUtils : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // Master switch of the SDK; nothing in the game changes it.
    static inline bool openAd = true;
    // Prints every SDK line whatever its level.
    static inline bool directShowLog = false;
    static inline engine::Ref<QzUtils> instance;
    static inline std::unique_ptr<QzAdManager> adManager;
    static inline std::unique_ptr<QzTool> qzTool;
    static inline const std::string version = "1.0.8";
    // The active configuration object.
    static inline std::optional<Json> configJsonData;
    static inline bool show_log_to_console = false;
    // Start-up, in milliseconds since the Unix epoch.
    static inline std::int64_t luanch_time = 0;
    static inline bool commonIsInit = false;
    static inline std::unique_ptr<QzCommonConfig> config;
    static inline std::vector<std::function<void()>> serverInitEvents;

    // Templates the first scene gives the facade.
    std::shared_ptr<const engine::Template> moreGamesWidgetPrefab;
    std::shared_ptr<const engine::Template> privacyWidgetPrefab;
    std::shared_ptr<const engine::Template> nativeBannerPrefab;
    std::shared_ptr<const engine::Template> nativeIntersitialPrefab;
    std::shared_ptr<const engine::Template> nativeIconPrefab;

    void awake() override;
    // Delivers the Android host's messages on the main loop.
    void update() override;
    void onDestroy() override;

    // "[QzCommon]:" + message. Outside development mode Info and Warn lines
    // print only once initialised with "show_log_to_console" on.
    static void showLog(std::string_view message, QzLogType type = QzLogType::Info);
    static bool checkCommonIsInit();
    // Runs action once the server side is initialised (at once if it is).
    static void registerServerInitEvent(std::function<void()> action);
    // The tool's announcement.
    static void emitServerInit();

    // Configuration values with their defaults; a value that does not read
    // as the type is logged and gives the default.
    static std::string getConfigStrValue(std::string_view key, std::string_view defaultValue);
    static int getConfigIntValue(std::string_view key, int defaultValue);
    static float getConfigFloatValue(std::string_view key, float defaultValue);
    static bool getConfigBooleanValue(std::string_view key, bool defaultValue);
    // The node itself; null when absent.
    static Json getConfigJsonArryValue(std::string_view key);
    static bool checkConfigHashKey(std::string_view key);

    // p's parent becomes "Canvas" when it has none.
    static void showMoreGamesWidget(QzAdParame* p);
    static void showPrivacyWidget(QzAdParame* p);
    static void hideMoreGamesWidget();
    static void hidePrivacyWidget();
    // Puts widget under p.parent (or "Canvas") at the edge distances of p.
    static void setNodeTransform(engine::GameObject& widget, QzAdParame& p);

    // The SDK's HTTP requests, run as tasks on the facade's object; without a
    // started facade cb.onFail hears so at once. logAnswer false keeps the
    // answer's text out of the log.
    static void sendGetRequest(const std::string& url, HttpRequestCallBack cb);
    static void sendPostRequest(const std::string& url, QzHttpForm form, HttpRequestCallBack cb,
                                bool logAnswer = true);

    static void vibrate(VibrateType type);
    static void exitGame();
    static void showQzRealNameAuthPanel();
    static void goMiniGame(const std::string& gameId);
    // A short message across the middle of the screen for 3 s of game time.
    static void showMsg(const std::string& text);
    static void rewardVideoAdCallBack(const std::string& result);
    // Now, in whole milliseconds since 1970-01-01 UTC.
    static std::int64_t ConvertDateTimeToLong();
    // A fresh random UUID as 32 lower-case hexadecimal digits.
    static std::string agenerteUUID();

    // The development agent's placeholders; at most one of each.
    static engine::GameObject* createNativeBanner();
    static engine::GameObject* createNativeIntersitial();
    static engine::GameObject* createNativeIcon(QzAdParame& p);
    static void destroyBanner();
    static void destroyNativeIcon();

private:
    struct WidgetKind;
    static void loadActiveConfig();
    static void loadLocalResource();
    static const Json* configValue(std::string_view key, bool logAbsent);
    static void showWidget(const WidgetKind& kind, QzAdParame* p);
    static void onHostMessage(const std::string& method, const std::string& text);
    static void reset();

    static inline engine::Ref<engine::GameObject> moreGamesWidget_;
    static inline engine::Ref<engine::GameObject> privacyWidget_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> intersitial_;
    engine::Ref<engine::GameObject> icon_;
    // This facade started the SDK, so the SDK ends with it.
    bool ownsSdk_ = false;
};
