#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/core/Engine.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Opens a window that waits for the preload, clears a frame to a colour and
// reads it back: the window starts and draws whatever the preload got.
void expectAWindowThatDraws(GlDriverPreload& preload) {
    Engine engine;
    WindowOptions options;
    options.driverPreload = &preload;
    SdlBackend backend(options);
    std::string why;
    ASSERT_TRUE(backend.open(engine, why)) << why;
    auto* camera = engine.scene().createGameObject("Camera")->addComponent<Camera>();
    camera->setClearFlags(CameraClearFlags::SolidColor);
    camera->setBackgroundColor(Vec4(1, 0, 0, 1));
    engine.runFrame(1.0f / 60.0f);
    const auto screen = engine.subsystem<Renderer>().captureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getPixel(10, 10), (Color32{255, 0, 0, 255}));
    backend.present();
}

// Whether a GL window opens here at all, tried once without a preload.
bool windowsHere(std::string& why) {
    static std::string reason;
    static const bool here = [] {
        Engine engine;
        SdlBackend probe;
        return probe.open(engine, reason);
    }();
    why = reason;
    return here;
}

struct MissingLibraryCase {
    const char* name;
    GlDriverLibraries libraries;
    std::vector<std::string> notLoaded; // what each failure line starts with
};

class GlDriverPreloadMissingTest : public testing::TestWithParam<MissingLibraryCase> {};

TEST_P(GlDriverPreloadMissingTest, SaysWhatItCouldNotLoadAndTheWindowStillOpensAndDraws) {
    if (std::string why; !windowsHere(why)) GTEST_SKIP() << "no GL window here: " << why;
    GlDriverPreload preload(GetParam().libraries);
    const std::vector<std::string> failures = preload.wait();
    ASSERT_EQ(failures.size(), GetParam().notLoaded.size()) << testing::PrintToString(failures);
    for (size_t i = 0; i < failures.size(); ++i)
        EXPECT_EQ(failures[i].rfind(GetParam().notLoaded[i], 0), 0u) << failures[i];
    // Waiting again returns at once with the same answer.
    EXPECT_EQ(preload.wait(), failures);
    expectAWindowThatDraws(preload);
}

const std::string kNowhere = "/nonexistent-rollway-test/dri";

INSTANTIATE_TEST_SUITE_P(
    Cases, GlDriverPreloadMissingTest,
    testing::Values(
        MissingLibraryCase{"NoGlLibrary",
                           {.gl = "libGL-not-here.so.1", .driverFolder = kNowhere},
                           {"libGL-not-here.so.1: ", kNowhere + "/swrast_dri.so: "}},
        // Without the vendor library there is no folder beside it to look in.
        MissingLibraryCase{"NoVendorLibrary",
                           {.vendor = "libGLX_not-here.so.0"},
                           {"libGLX_not-here.so.0: ", "swrast_dri.so: no folder to look in"}},
        MissingLibraryCase{"NoDriverInItsFolder",
                           {.driver = "not-here_dri.so", .driverFolder = kNowhere},
                           {kNowhere + "/not-here_dri.so: "}}),
    [](const testing::TestParamInfo<MissingLibraryCase>& info) { return std::string(info.param.name); });

TEST(GlDriverPreloadTest, LoadsMesasDriverWhereMesaLooksForIt) {
    if (std::string why; !windowsHere(why)) GTEST_SKIP() << "no GL window here: " << why;
    void* mesa = dlopen("libGLX_mesa.so.0", RTLD_LAZY);
    if (!mesa) GTEST_SKIP() << "the GL here is not Mesa's";
    dlclose(mesa);
    GlDriverPreload preload;
    EXPECT_EQ(preload.wait(), std::vector<std::string>{});
    expectAWindowThatDraws(preload);
}

} // namespace
