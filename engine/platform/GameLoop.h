#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Backend;
class Engine;

// Runs frames on a backend in the same order everywhere:
//   dt = nextFrame(); pollEvents(); [input feed]; [tap]; runFrame(dt); [captures]; present().
class GameLoop {
public:
    using InputFeed = std::function<void(Engine&)>;

    GameLoop(Engine& engine, Backend& backend) : engine_(engine), backend_(backend) {}

    // Stop after this many frames; negative runs until the player quits.
    void setFrameLimit(long long frames) { frameLimit_ = frames; }
    // Writes the last frame (the frame limit's) as a PNG before showing it.
    void setScreenshot(std::string pngPath) { screenshot_ = std::move(pngPath); }
    // Writes the frame now being fed as a PNG once it has run, before it is
    // shown: for scripted runs that pick their own moments.
    void captureThisFrame(std::string pngPath) { captures_.push_back(std::move(pngPath)); }
    // Scripted input (a test, the autoplay bot): called each frame after the
    // platform's events and before the frame runs.
    void setInputFeed(InputFeed feed) { feed_ = std::move(feed); }
    // Sees each frame once its input is fed, with the frame's length, just
    // before it runs: what a recording keeps.
    using FrameTap = std::function<void(Engine&, float frameSeconds)>;
    void setFrameTap(FrameTap tap) { tap_ = std::move(tap); }
    // Called once, right after the first frame was shown.
    void setFirstFrameShown(std::function<void()> shown) { firstShown_ = std::move(shown); }

    // Runs until quit or the frame limit. False, with the reason, when the
    // screenshot could not be taken or written.
    bool run(std::string& error);
    long long framesRun() const { return frames_; }

private:
    bool capture(const std::string& pngPath, std::string& error);

    Engine& engine_;
    Backend& backend_;
    long long frameLimit_ = -1;
    std::string screenshot_;
    std::vector<std::string> captures_;
    InputFeed feed_;
    FrameTap tap_;
    std::function<void()> firstShown_;
    long long frames_ = 0;
};

} // namespace engine
