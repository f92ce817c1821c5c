#pragma once

#include <string>

// The platform branch of the SDK, chosen once at start-up.
class PlatUtils {
public:
    static inline bool isAndroid =
#if defined(__ANDROID__)
        true;
#else
        false;
#endif
    // Development mode: nothing is reported and every SDK log line prints.
    static inline bool isDebug = false;
    // The mini-game branch; no build of this game selects it.
    static inline bool isWechat = false;
    // The Android configuration's "channel", once read.
    static inline std::string native_channel;

    // Android builds take the Android branch; elsewhere `--dev` picks
    // development mode, otherwise the editor/other branch runs.
    static void select(bool android, bool developmentMode);
};
