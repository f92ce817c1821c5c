#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, Editor };

// Facts about the running program that game code may ask for.
struct Application {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isMobile() const { return platform == RuntimePlatform::Android; }
    int screenWidth = 540;  // pixels
    int screenHeight = 960;
    bool inBackground = false;
    bool quitRequested = false;
    // Started for development (--dev): the developers' keys work.
    bool developmentMode = false;
    std::string dataDir; // where the settings store lives
};

} // namespace engine
