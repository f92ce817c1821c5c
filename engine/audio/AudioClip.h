#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound decoded into 16-bit PCM, kept on the CPU. Decoding needs no audio
// device, so the headless run knows every clip's length just as a windowed
// one does; the mixer converts the samples to its own format when it plays.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    // Reads a WAV or Ogg Vorbis file, chosen by its extension. Null when the
    // file is missing or malformed, with the path and the reason logged.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel.
    std::int64_t frames() const;
    // Seconds.
    float length() const;
    // Interleaved by channel.
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

} // namespace engine
