// The work of one headless frame of play, for counting instructions: starts
// the game, lets the bot start the run at the named level, plays its first
// three seconds, then plays FRAMES frames inside playMeasuredFrames(), the one
// function to collect under callgrind:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='playMeasuredFrames*' \
//       <build>/bench/FrameCost sky:50 600
//
// The collected instructions divided by FRAMES are the cost of a frame.
// Exits 1 when the run did not start or was no longer in play at the end of
// the measured frames (a lost or finished level would measure menus).
//
//   FrameCost MODE:LEVEL [FRAMES]   (default 600 frames, ten seconds of play)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlaySession.h"
#include "engine/platform/HeadlessBackend.h"

using Session = PlaySession<engine::HeadlessBackend>;

// Not inlined: callgrind collects by this function's name.
__attribute__((noinline)) void playMeasuredFrames(Session& session, int frames) {
    for (int i = 0; i < frames; ++i) session.frame();
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: FrameCost MODE:LEVEL [FRAMES]\n");
        return 2;
    }
    const std::string plan = argv[1];
    const int frames = argc == 3 ? std::atoi(argv[2]) : 600;
    if (frames <= 0) {
        std::fprintf(stderr, "FrameCost: FRAMES must be a positive number, not '%s'\n", argv[2]);
        return 2;
    }
    Session session(plan);
    if (!session.error().empty()) {
        std::fprintf(stderr, "FrameCost: %s\n", session.error().c_str());
        return 1;
    }
    playMeasuredFrames(session, frames);
    if (!session.playing()) {
        std::fprintf(stderr, "FrameCost: %s was no longer in play after %d frames\n", plan.c_str(), frames);
        return 1;
    }
    std::printf("%s: %d frames of play\n", plan.c_str(), frames);
    return 0;
}
