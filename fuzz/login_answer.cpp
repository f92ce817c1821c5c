// The analytics server's answer to the log-in, as the SDK takes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "FuzzSupport.h"
#include "SdkFixture.h"
#include "sdk/QzGameAnalytics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    static fuzz::SdkAssets assets;
    PlatUtils::select(false, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine engine;
    QzGameAnalytics::onLoginAnswer(std::string(fuzz::text(data, size)), nullptr);
    // What the answer set is read as the game reads it.
    QzUtils::getConfigBooleanValue("show_log_to_console", false);
    QzUtils::getConfigIntValue("auto_video_interval", 0);
    QzUtils::getConfigStrValue("video_type", "");
    QzGameAnalytics::reset();
    QzUtils::configJsonData.reset();
    QzUtils::show_log_to_console = false;
    return 0;
}
