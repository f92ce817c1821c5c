/*
 * Launches the real game on a headless engine for each test and gives the tests a player's hands
 * and eyes. SetUp puts shared state, clock, platform and host in place, starts the first scene and
 * runs frames until a menu is open; TearDown undoes this in reverse. Input helpers all go through
 * frame(), so a click or touch reaches the game only as frames are run. The queries read the live
 * scene afresh on each call.
 */
#include "MenuFixture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "sdk/QzClock.h"
#include "support/ShippedGame.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The launcher hands over after about two seconds of loading bar.
constexpr int kLaunchFrames = 300;

} // namespace

void EventLog::hear(const std::string& name, const EventData&) {
    const engine::Scene& scene = engine::scene();
    // A menu already being destroyed counts as closed, although the scene can still find it.
    const auto* openMenu = scene.findObjectOfType<MainUIPanel>();
    heard.push_back({name, openMenu && !openMenu->isDestroying(), scene.find("GameUIPanel") != nullptr});
}

void MenuTest::SetUp() {
    useShippedGame();
    // These flags live in singletons that outlast a test, so one test's play would leak into the
    // next.
    for (bool* flag : {&Common::Instance().isGame, &Common::Instance().isIdle, &Common_Water::Instance().isGame,
                       &Common_Water::Instance().isIdle, &Common_PixelBall::Instance().isGame,
                       &Common_PixelBall::Instance().isIdle})
        *flag = false;

    QzClock::set(1'700'000'000'000);
    PlatUtils::select(true, false);
    host = std::make_shared<RecordingHost>();
    host->localConfig = sdkConfig().dump();
    QzAndroidHost::install(host);

    engine_ = std::make_unique<engine::Engine>();
    engine_->app().dataDir = dir.path().string();
    ASSERT_NE(engine::instantiate(engine::Resources::load<engine::Template>("Scenes/Main")), nullptr);
    // Stops at the first frame with a menu; 300 frames at 1/60 s allow five seconds, well beyond
    // the loading bar.
    for (int i = 0; i < kLaunchFrames && !menu(); ++i) frame();
    ASSERT_NE(menu(), nullptr) << "the launcher opened no main menu";
    frame(); // the menu's first frame

    // Registered after the launch, so the log starts with what the test itself causes.
    EventMgr& bus = EventMgr::Instance();
    for (const char* name : {EventName::addLevelReset, EventName::gameRestarte})
        bus.AddListener(name, event_handler(&events, &EventLog::hear));
}

void MenuTest::TearDown() {
    // The handlers point at the events member and must go before it does. TearDown also runs after
    // a SetUp that stopped early, hence the null checks.
    if (auto* bus = engine_ ? engine_->scene().findObjectOfType<EventMgr>(true) : nullptr)
        for (const char* name : {EventName::addLevelReset, EventName::gameRestarte})
            bus->RemoveListener(name, event_handler(&events, &EventLog::hear));
    // The engine goes first, so that objects being destroyed still find the host, platform and
    // clock they ran with.
    engine_.reset();
    QzAndroidHost::install(nullptr);
    PlatUtils::select(false, false);
    QzClock::useSystemClock();
}

void MenuTest::frame(const std::function<void(engine::Input&)>& feed) {
    engine_->input().beginFrame();
    // Input is fed between beginFrame and runFrame, so the frame about to run sees it.
    if (feed) feed(engine_->input());
    engine_->runFrame(kFrame);
}

engine::Vec2 MenuTest::centreOf(const std::string& name) {
    engine::GameObject* element = engine_->scene().find(name);
    auto* rect = element ? element->getComponent<engine::RectTransform>() : nullptr;
    EXPECT_NE(rect, nullptr) << "no UI element \"" << name << "\" on the screen";
    // EXPECT cannot leave a function that returns a value, so a missing element yields a point off
    // the screen.
    if (!rect) return engine::Vec2(-1000.0f);
    const engine::Vec4 r = rect->screenRect();
    // The rect is x, y, width, height: 100, 200, 80, 40 gives the centre 140, 220.
    return {r.x + r.z / 2, r.y + r.w / 2};
}

void MenuTest::click(const std::string& name) {
    const engine::Vec2 at = centreOf(name);
    frame([&](engine::Input& in) {
        in.setMousePosition(at);
        in.setMouseButton(0, true);
    });
    frame([](engine::Input& in) { in.setMouseButton(0, false); });
    frame();
}

void MenuTest::pressOnPlayArea() {
    frame([&](engine::Input& in) {
        in.setMousePosition(playArea());
        in.setMouseButton(0, true);
    });
    // Two frames only; unlike click(), no further frame follows the release.
    frame([](engine::Input& in) { in.setMouseButton(0, false); });
}

void MenuTest::touch(engine::Vec2 at, engine::TouchPhase phase, engine::Vec2 delta) {
    // One call is one frame with one touch, so a drag takes a call for each phase.
    frame([&](engine::Input& in) { in.setTouches({engine::Touch{0, at, delta, phase}}); });
}

MainUIPanel* MenuTest::menu() const {
    auto* open = engine_->scene().findObjectOfType<MainUIPanel>();
    return open && !open->isDestroying() ? open : nullptr;
}

engine::GameObject* MenuTest::hud() const { return engine_->scene().find("GameUIPanel"); }

engine::GameObject* MenuTest::pausePanel() const { return engine_->scene().find("PauseUIPanel(Clone)"); }

std::string MenuTest::rootName() const {
    const engine::GameObject* root = GameTaye::GameRoot.get();
    return root ? root->name() : "";
}

int MenuTest::timesPlayed(const std::string& clip) {
    // The cast to a reference throws if the engine runs on another audio device.
    auto& device = dynamic_cast<engine::RecordingAudioDevice&>(engine_->subsystem<engine::Audio>().device());
    int n = 0;
    for (const auto& channel : device.channels())
        n += static_cast<int>(std::count_if(channel.events.begin(), channel.events.end(), [&](const auto& e) {
            return e.kind == engine::AudioEvent::Kind::Play && e.clip == clip;
        }));
    return n;
}
