#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QZLocalStorage.h"
#include "sdk/QzClock.h"
#include "sdk/QzDeploymentSettings.h"
#include "sdk/QzUtils.h"
#include "sdk/support/AnalyticsServer.h"
#include "sdk/support/LogCapture.h"
#include "sdk/support/RecordingHost.h"

// Where a placed widget's centre lies, from its parent's centre, whichever
// edge of the parent it is anchored to.
inline engine::Vec2 centreInParent(const engine::GameObject& widget, engine::Vec2 parentSize) {
    const auto* rect = widget.getComponent<engine::RectTransform>();
    const engine::Vec2 anchor = rect ? rect->anchorMin() : engine::Vec2(0.5f);
    const engine::Vec3 at = widget.transform().localPosition();
    return engine::Vec2(at.x, at.y) + (anchor - engine::Vec2(0.5f)) * parentSize;
}

// A fresh engine and SDK per test: the clock fixed, the editor/other branch
// unless a test picks another, the configuration resource written into a
// scratch asset root, and a fresh settings store file for the SDK's entries.
class SdkTest : public testing::Test {
protected:
    using Json = nlohmann::ordered_json;
    static constexpr std::int64_t kStart = 1'700'000'000'000;

    void SetUp() override {
        QzClock::set(kStart);
        PlatUtils::select(false, false);
        QzAndroidHost::install(nullptr);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        assets_ = std::filesystem::temp_directory_path() /
                  ("rollway-sdk-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(assets_);
        std::filesystem::create_directories(assets_ / "QzConfig");
        engine::Resources::setRoots({assets_});
        // The developer's own deployment file must not reach the tests.
        ::setenv("XDG_CONFIG_HOME", (assets_ / "config").c_str(), 1);
        QzDeploymentSettings::forget();
        openStore(assets_ / "settings.db");
        // Port 1 on loopback is closed: a test without a server gets its
        // requests refused at once instead of reaching a stranger.
        writeDeployment("http://127.0.0.1:1/");
        engine_ = std::make_unique<engine::Engine>();
    }

    void TearDown() override {
        engine_.reset(); // the facade's end resets the SDK's static state
        QZLocalStorage::attach(nullptr);
        store_.reset();
        server.reset();
        QzUtils::openAd = true;
        QzUtils::directShowLog = false;
        QzAndroidHost::install(nullptr);
        QzClock::useSystemClock();
        PlatUtils::select(false, false);
        engine::Resources::setRoots({});
        QzDeploymentSettings::forget();
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(assets_);
    }

    void writeConfigText(const std::string& text) {
        std::ofstream(assets_ / "QzConfig" / "configs.json", std::ios::binary) << text;
        engine::Resources::clearCache();
    }
    // The local resource with `test` as the editor/other branch's object.
    void writeConfig(const Json& test) {
        Json root = {{"other", {{"vn_app_id", "rollway-test"}}}, {"test", test}};
        writeConfigText(root.dump());
    }

    // Runs Android start-up against a recording host answering `config`.
    void useAndroid(const Json& config) {
        PlatUtils::select(true, false);
        host = std::make_shared<RecordingHost>();
        host->localConfig = config.dump();
        QzAndroidHost::install(host);
    }

    QzUtils* startFacade() { return engine_->scene().createGameObject("QzCommon")->addComponent<QzUtils>(); }

    static constexpr int kServerUid = 7;

    // Points the SDK at a loopback analytics server, made on first use; its
    // log-in gives the player id kServerUid.
    AnalyticsServer& useServer() {
        if (!server) {
            server.emplace();
            server->answer("/as/login/v2", 200, Json{{"code", 0}, {"data", {{"uid", kServerUid}}}}.dump());
        }
        writeDeployment(server->baseUrl());
        return *server;
    }
    void writeDeployment(const std::string& baseUrl) { writeDeploymentSettings({{"analytics_base_url", baseUrl}}); }
    // The shipped settings resource.
    void writeDeploymentSettings(const Json& settings) {
        std::ofstream(assets_ / "QzConfig" / "deployment.json", std::ios::binary) << settings.dump();
        engine::Resources::clearCache();
        QzDeploymentSettings::forget();
    }
    // The publisher's file over the shipped settings.
    std::filesystem::path writeUserDeployment(const std::string& text) {
        const std::filesystem::path file = QzDeploymentSettings::userFile();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        QzDeploymentSettings::forget();
        return file;
    }
    // Start-up of the editor/other branch, which waits for the log-in.
    QzUtils* startFacadeLoggedIn() {
        useServer();
        QzUtils* facade = startFacade();
        EXPECT_TRUE(runUntil([] { return QzUtils::commonIsInit; })) << "the log-in never answered";
        return facade;
    }

    // Frames of 1/60 s until done() holds, with a short real pause between
    // them so that loopback answers can arrive; false if it never did.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine_->runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The SDK's settings store: a real file, reopened as a later run would.
    void openStore(const std::filesystem::path& file) {
        QZLocalStorage::attach(nullptr);
        store_.reset();
        store_ = std::make_unique<engine::SettingsStore>(file);
        QZLocalStorage::attach(store_.get());
    }
    const std::filesystem::path& assets() const { return assets_; }

    void runFrames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine_->runFrame(seconds);
    }

    engine::Engine& engine() { return *engine_; }
    // The program ends and starts again: a new engine, the SDK started afresh.
    void restartEngine() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
    }

    LogCapture log;
    std::shared_ptr<RecordingHost> host;
    std::optional<AnalyticsServer> server;

private:
    std::filesystem::path assets_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};
