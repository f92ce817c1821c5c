#pragma once

// The host class reached through JNI; only Android builds have it.
#if defined(__ANDROID__)

#include <jni.h>

#include <memory>
#include <string>

#include "sdk/QzAndroidHost.h"

class QzAndroidHostJni : public QzAndroidHost {
public:
    // Call from the library's JNI_OnLoad: the host class must be looked up
    // on a Java thread, where the application's class loader is in reach.
    static void onLoad(JavaVM* vm);
    // The bridge, or null with the lookup's failure in error.
    static std::shared_ptr<QzAndroidHost> open(std::string& error);

    std::string getLocalConfig() override;
    void showBanner(const std::string& adParame) override;
    void hideBanner(const std::string& unused) override;
    void showInterstitial() override;
    void showFullScreenVideo() override;
    void showVideo() override;
    void showNativeIcon(const std::string& adParame) override;
    void hideNativeIcon() override;
    void eventLevel(int level, const std::string& status) override;
    void eventLevel(int level, const std::string& status, const std::string& gameName) override;
    void eventWithName(const std::string& name) override;
    void eventWithNameAndstringValue(const std::string& name, const std::string& value) override;
    void eventWithNameAndIntValue(const std::string& name, float value) override;
    void eventWithNameAndJsonValue(const std::string& name, const std::string& value) override;
    void showNativeMoreGame() override;
    void showPrivacyAgreement() override;
    void vibrateShort() override;
    void vibrateLong() override;
    void gameExit() override;
    void showRealNameAuthPanel(const std::string& unused) override;
};

#endif
