#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "sdk/PlatUtils.h"
#include "sdk/QzAndroidHost.h"
#include "sdk/QzClock.h"
#include "sdk/QzUtils.h"
#include "sdk/support/LogCapture.h"
#include "sdk/support/RecordingHost.h"

// A fresh engine and SDK per test: the clock fixed, the editor/other branch
// unless a test picks another, and the configuration resource written into
// a scratch asset root.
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
        engine_ = std::make_unique<engine::Engine>();
    }

    void TearDown() override {
        engine_.reset(); // the facade's end resets the SDK's static state
        QzUtils::openAd = true;
        QzUtils::directShowLog = false;
        QzAndroidHost::install(nullptr);
        QzClock::useSystemClock();
        PlatUtils::select(false, false);
        engine::Resources::setRoots({});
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

    void runFrames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine_->runFrame(seconds);
    }

    engine::Engine& engine() { return *engine_; }

    LogCapture log;
    std::shared_ptr<RecordingHost> host;

private:
    std::filesystem::path assets_;
    std::unique_ptr<engine::Engine> engine_;
};
