// The SDK's configuration text, taken by the facade's start-up both ways it
// arrives: as the local resource "QzConfig/configs" (editor branch) and as
// the Android host's getLocalConfig answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "FuzzSupport.h"
#include "SdkFixture.h"
#include "sdk/support/RecordingHost.h"

namespace {
fuzz::SdkAssets* assets = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    static fuzz::SdkAssets made;
    assets = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));

    // Development mode: the log-in answers at once, without a request.
    PlatUtils::select(false, true);
    QzAndroidHost::install(nullptr);
    assets->write("configs.json", text);
    {
        engine::Engine engine;
        fuzz::startFacade(engine);
        engine.runFrame(1.0f / 60);
    }

    PlatUtils::select(true, false);
    auto host = std::make_shared<RecordingHost>();
    host->localConfig = text;
    QzAndroidHost::install(host);
    {
        engine::Engine engine;
        fuzz::startFacade(engine);
        engine.runFrame(1.0f / 60);
    }
    QzAndroidHost::install(nullptr);
    return 0;
}
