// Messages from the Android host, delivered through the facade's main-loop
// entry while a rewarded video waits for its answer. One message a line:
// the method, a space, then the text ("rewardVideoAdCallBack {"code":1}").
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "FuzzSupport.h"
#include "SdkFixture.h"
#include "sdk/support/RecordingHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    static fuzz::SdkAssets assets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlatUtils::select(true, false);
    auto host = std::make_shared<RecordingHost>();
    host->localConfig = R"({"native_icon_refresh_time": 20})";
    QzAndroidHost::install(host);
    {
        engine::Engine engine;
        fuzz::startFacade(engine);
        int answers = 0;
        auto ask = [&answers] {
            if (QzUtils::adManager)
                QzUtils::adManager->showReardVideoAd(
                    RewardVideoCallBack([&answers] { ++answers; }, [&answers](const std::string&) { ++answers; }));
        };
        ask();
        std::string_view rest = fuzz::text(data, size);
        while (!rest.empty()) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            const std::size_t space = line.find(' ');
            host->sendMessage(std::string(line.substr(0, space)),
                              space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1)));
        }
        engine.runFrame(1.0f / 60);
        // A second video after the answers, as the game asks again.
        ask();
        engine.runFrame(1.0f / 60);
    }
    QzAndroidHost::install(nullptr);
    return 0;
}
