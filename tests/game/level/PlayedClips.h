#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"

// Clip names an engine with the recording audio device has played so far,
// in order, over every channel.
inline std::vector<std::string> playedClips(engine::Engine& engine) {
    auto& device = dynamic_cast<engine::RecordingAudioDevice&>(engine.subsystem<engine::Audio>().device());
    std::vector<std::pair<long long, std::string>> plays;
    for (const auto& channel : device.channels())
        for (const auto& e : channel.events)
            if (e.kind == engine::AudioEvent::Kind::Play) plays.emplace_back(e.frame, e.clip);
    std::stable_sort(plays.begin(), plays.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& p : plays) out.push_back(p.second);
    return out;
}
