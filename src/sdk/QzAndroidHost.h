#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The Android host application's class "aa.b.c.a": the static methods the
// SDK calls, by their names, and the text messages the host sends back.
// Only getLocalConfig answers; every other call is fire-and-forget.
class QzAndroidHost {
public:
    struct Message {
        std::string method; // "rewardVideoAdCallBack", "WupEventAd", "WupEventAdWithObj"
        std::string text;
    };

    virtual ~QzAndroidHost() = default;

    virtual std::string getLocalConfig() = 0;
    virtual void showBanner(const std::string& adParame) = 0;
    virtual void hideBanner(const std::string& unused) = 0;
    virtual void showInterstitial() = 0;
    virtual void showFullScreenVideo() = 0;
    virtual void showVideo() = 0;
    virtual void showNativeIcon(const std::string& adParame) = 0;
    virtual void hideNativeIcon() = 0;
    virtual void eventLevel(int level, const std::string& status) = 0;
    virtual void eventLevel(int level, const std::string& status, const std::string& gameName) = 0;
    virtual void eventWithName(const std::string& name) = 0;
    virtual void eventWithNameAndstringValue(const std::string& name, const std::string& value) = 0;
    virtual void eventWithNameAndIntValue(const std::string& name, float value) = 0;
    virtual void eventWithNameAndJsonValue(const std::string& name, const std::string& value) = 0;
    virtual void showNativeMoreGame() = 0;
    virtual void showPrivacyAgreement() = 0;
    virtual void vibrateShort() = 0;
    virtual void vibrateLong() = 0;
    virtual void gameExit() = 0;
    virtual void showRealNameAuthPanel(const std::string& unused) = 0;

    // The host may post from its own threads; the facade takes the messages
    // on the main loop, in the order they came.
    void postMessage(std::string method, std::string text);
    std::vector<Message> takeMessages();

    // A handle to the host class of this run: the one installed, or on
    // Android the JNI bridge, made on first use. Null, with the reason in
    // error, when there is none.
    static std::shared_ptr<QzAndroidHost> connect(std::string& error);
    // The host without making one, for delivering its messages.
    static std::shared_ptr<QzAndroidHost> current();
    // Makes host the one every handle reaches (null removes it).
    static void install(std::shared_ptr<QzAndroidHost> host);

private:
    std::mutex inboxLock_;
    std::vector<Message> inbox_;
};
