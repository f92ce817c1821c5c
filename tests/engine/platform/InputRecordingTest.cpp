/*
 * Records a scripted run of seven frames to a file, reads it back, replays it and compares what a
 * component saw in both runs. Live input goes from the script through Input to the component's
 * log, while the frame tap captures each frame for the recorder. The replay has no script: its
 * backend is built from the recorded frames alone, and the same kind of component logs again. A
 * second test hands texts straight to the parser and checks that each is refused with a message
 * naming the fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/ReplayBackend.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The recorder and the readers are both given this version. The parse cases below spell it out
// again in their header texts, so a change here must be made there too.
constexpr const char* kVersion = "2.4.1";

// What the game reads of its input and window in each frame's update.
struct Reader : Component {
    // Not owned. It must be set before the first frame, because update() writes through it without
    // a check.
    std::vector<std::string>* log = nullptr;
    void update() override {
        const Input& in = input();
        // The stream prints six significant digits, so two runs that differ by less than that
        // still compare equal.
        std::ostringstream line;
        line << "dt " << time().unscaledDeltaTime << " screen " << app().screenWidth << "x" << app().screenHeight
             << " background " << app().inBackground << " mouse " << in.mousePosition().x << "," << in.mousePosition().y
             << " axes " << in.getAxis("Mouse X") << "," << in.getAxis("Mouse Y") << " steer " << in.steering().x << ","
             << in.steering().y;
        // Three flags follow each button number: held, went down, went up. "b0011" is button 0,
        // not held at the end of the frame but both pressed and released during it.
        for (int b = 0; b < 3; ++b)
            line << " b" << b << in.getMouseButton(b) << in.getMouseButtonDown(b) << in.getMouseButtonUp(b);
        for (int k : {key::W, key::Return, key::Escape})
            line << " k" << k << in.getKey(k) << in.getKeyDown(k) << in.getKeyUp(k);
        for (const Touch& t : in.touches())
            line << " touch " << t.fingerId << "@" << t.position.x << "," << t.position.y << " d" << t.deltaPosition.x
                 << "," << t.deltaPosition.y << " p" << static_cast<int>(t.phase);
        line << " pads " << in.padCount();
        // One line per update, so the index in the log is the frame number.
        log->push_back(line.str());
    }
};

// A player's frames with every kind of input: clicks inside one frame, a
// held drag, keys tapped inside a frame and held, a controller's stick and
// its A button (which stands for Return), a finger, the window losing the
// focus and being resized.
void play(Engine& e) {
    Input& in = e.input();
    // Frame counts start at 0 here, so what case 0 feeds is read back in live[0].
    switch (e.time().frameCount) {
    case 0:
        in.setMousePosition({100, 200});
        // Down and up within one frame: the final state alone would show nothing, so the recording
        // has to carry the edges as well.
        in.setMouseButton(0, true);
        in.setMouseButton(0, false);
        in.setKey(key::Escape, true);
        in.setKey(key::Escape, false);
        break;
    case 1:
        // Held through frame 2 and let go in frame 3, which makes the mouse movements in between a
        // drag.
        in.setMouseButton(0, true);
        in.moveMouse({3.5f, -2});
        in.setKey(key::W, true);
        break;
    case 2:
        in.moveMouse({0.25f, 7});
        in.setPadAxis(4, PadAxis::LeftX, 0.75f);
        in.setPadButton(4, PadButton::A, true);
        in.setTouches({{0, {10, 20}, {0, 0}, TouchPhase::Began}, {1, {30, 40}, {0, 0}, TouchPhase::Began}});
        break;
    case 3:
        in.setMouseButton(0, false);
        in.setMouseButton(2, true);
        // W has been held since frame 1 and ends this frame held again, so only its edges tell
        // that it was let go.
        in.setKey(key::W, false);
        in.setKey(key::W, true);
        // The deltas agree with the positions of frame 2: finger 0 goes from (10, 20) to (12, 25),
        // a step of (2, 5).
        in.setTouches({{0, {12, 25}, {2, 5}, TouchPhase::Moved}, {1, {30, 40}, {0, 0}, TouchPhase::Ended}});
        e.setInBackground(true);
        break;
    case 4:
        in.removePad(4);
        in.setMouseButton(2, false);
        e.app().screenWidth = 1280;
        e.app().screenHeight = 720;
        e.setInBackground(false);
        break;
    // Frames 5 and 6 feed nothing, so the comparison also covers how held state and edges settle
    // afterwards.
    default:
        break;
    }
}

TEST(InputRecordingTest, ARecordedRunReplaysFrameForFrameAsTheGameReadItLive) {
    TempDir dir;
    const std::string file = (dir.path() / "run.rwr").string();
    std::vector<std::string> live, replayed;
    std::string error;
    {
        // This block ends the live engine and its recorder before the replay starts, so the second
        // run can draw only on the file.
        Engine engine;
        HeadlessBackend backend(1.0f / 45.0f);
        ASSERT_TRUE(backend.open(engine, error));
        engine.scene().createGameObject("Reader")->addComponent<Reader>()->log = &live;
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(file, kVersion, Json{{"seed", 7}}, error)) << error;
        GameLoop loop(engine, backend);
        loop.setInputFeed(play);
        // The tap holds the recorder by reference, so the recorder has to stay open until the loop
        // has finished running.
        loop.setFrameTap([&](Engine& e, float seconds) { recorder.write(InputFrame::capture(e, seconds)); });
        // Five scripted frames and two quiet ones.
        loop.setFrameLimit(7);
        ASSERT_TRUE(loop.run(error)) << error;
        // Closed before the file is read back, and checked because a failed write may only show
        // here.
        ASSERT_TRUE(recorder.close(error)) << error;
    }
    auto recording = InputRecording::read(file, kVersion, error);
    ASSERT_TRUE(recording) << error;
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(recording->run, (Json{{"seed", 7}}));
    ASSERT_EQ(recording->frames.size(), 7u);
    {
        Engine engine;
        ReplayBackend backend(recording->frames);
        ASSERT_TRUE(backend.open(engine, error));
        engine.scene().createGameObject("Reader")->addComponent<Reader>()->log = &replayed;
        // No frame limit is set on this loop: it has to stop by itself when the recorded frames
        // run out.
        GameLoop loop(engine, backend);
        ASSERT_TRUE(loop.run(error)) << error;
        EXPECT_EQ(loop.framesRun(), 7) << "the replay ends with the recorded run";
    }
    // Must stop the test on a mismatch, since the loop below indexes both logs by the same i.
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) EXPECT_EQ(replayed[i], live[i]) << "frame " << i;
    // The frames did carry what they were fed.
    EXPECT_NE(live[0].find("b0011"), std::string::npos) << live[0];
    EXPECT_NE(live[2].find("pads 1"), std::string::npos) << live[2];
    EXPECT_NE(live[3].find("background 1"), std::string::npos) << live[3];
    EXPECT_NE(live[4].find("1280x720"), std::string::npos) << live[4];
}

TEST(InputRecordingTest, NoRecordingDamagedOrOfAnotherVersionIsPlayed) {
    const std::string header = R"({"rollway_replay":1,"version":"2.4.1","run":{}})";
    // Holds only time, screen and mouse. Since this frame is accepted at the end of the test,
    // buttons, keys, touches and pads may be left out.
    const std::string frame = R"({"dt":0.016,"screen":[540,960],"mouse":[1,2]})";
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected message, not all of it, so a case may leave out the file name or
        // the line number.
        const char* says;
    };
    const Case cases[] = {
        {"Empty", "", "run.rwr: not a replay (the file is empty)"},
        {"NoHeader", frame + "\n", "run.rwr: not a replay (its first line is no replay header"},
        {"HeaderNotJson", "{\"rollway_replay\":1,\n", "run.rwr: not a replay (its first line is no replay header: "},
        {"AnotherFormat", R"({"rollway_replay":2,"version":"2.4.1","run":{}})" "\n" + frame,
         "run.rwr: a replay of another format (2; this program plays 1)"},
        {"AnOlderVersion", R"({"rollway_replay":1,"version":"2.3.9","run":{}})" "\n" + frame,
         "run.rwr: recorded by rollway 2.3.9; this is rollway 2.4.1, and a replay plays only in the version that "
         "recorded it"},
        {"NoVersion", R"({"rollway_replay":1,"run":{}})" "\n" + frame, "run.rwr: line 1: at /version: expected"},
        {"NoRun", R"({"rollway_replay":1,"version":"2.4.1"})" "\n" + frame, "run.rwr: line 1: at /run: expected an object"},
        {"NoFrames", header + "\n", "run.rwr: the replay holds no frames"},
        {"CutOffFrame", header + "\n" + frame + "\n" + R"({"dt":0.016,"scr)", "run.rwr: line 3 (frame 2): "},
        {"FrameNotAnObject", header + "\n[1,2]\n", "run.rwr: line 2 (frame 1): at /: expected an object"},
        {"NoFrameTime", header + "\n" + R"({"screen":[540,960],"mouse":[1,2]})", "line 2 (frame 1): at /dt: missing"},
        {"ZeroFrameTime", header + "\n" + R"({"dt":0,"screen":[540,960],"mouse":[1,2]})",
         "at /dt: a frame lasts more than 0 s"},
        {"HugeFrameTime", header + "\n" + R"({"dt":1e300,"screen":[540,960],"mouse":[1,2]})",
         "at /dt: expected a number from 0 to 60, got 1e+300"},
        {"NumberPastADouble", header + "\n" + R"({"dt":1e400,"screen":[540,960],"mouse":[1,2]})", "line 2 (frame 1): "},
        {"ScreenOfNoSize", header + "\n" + R"({"dt":0.016,"screen":[0,960],"mouse":[1,2]})",
         "at /screen/0: expected a number from 1 to"},
        {"MouseAsText", header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":"here"})",
         "at /mouse: expected an array"},
        {"MouseOfOneNumber", header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1]})",
         "at /mouse: expected 2 elements"},
        {"ButtonsOutOfRange", header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"buttons":[8,0,0]})",
         "at /buttons/0: expected a number from 0 to 7, got 8"},
        {"KeyNotWhole", header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"keys":{"held":[1.5]}})",
         "at /keys/held/0: expected a whole number"},
        {"TouchOfNoPhase",
         header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"touches":[{"id":0,"at":[1,1],"delta":[0,0],"phase":"hover"}]})",
         "at /touches/0/phase: expected began, moved, stationary, ended or canceled"},
        {"PadStickPastItsEnd",
         header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"pads":[{"id":1,"axes":[2,0,0,0,0,0],"buttons":0}]})",
         "at /pads/0/axes/0: expected a number from -1 to 1, got 2"},
        {"TwoPadsOfOneId",
         header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"pads":[{"id":1,"axes":[0,0,0,0,0,0],"buttons":0},{"id":1,"axes":[0,0,0,0,0,0],"buttons":0}]})",
         "at /pads/1/id: a second controller with this id"},
        {"UnknownField", header + "\n" + R"({"dt":0.016,"screen":[540,960],"mouse":[1,2],"wheel":3})",
         "at /wheel: not a field of a frame"},
        {"DeepNesting", header + "\n" + std::string(5000, '[') + std::string(5000, ']'), "line 2 (frame 1): "},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, which would otherwise point at the same two lines for
        // each case.
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(InputRecording::parse(c.text, "run.rwr", kVersion, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // The same header and frame pass when left whole, so the cases above fail for what was changed
    // in them.
    auto fine = InputRecording::parse(header + "\n" + frame + "\n", "run.rwr", kVersion, error);
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(fine->frames.size(), 1u);
}

} // namespace
