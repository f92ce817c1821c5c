#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as 16-bit PCM, kept on the CPU; the mixer converts the samples to
// its own format when it plays. A clip read from a file knows its format and
// length from the file's header, so the headless run knows every clip's
// length just as a windowed one does, and decodes its samples only when they
// are first asked for: a run without sound never decodes any. Used on the
// main thread only.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    // Reads a WAV or Ogg Vorbis file, chosen by its extension. Null when the
    // file is missing or malformed, with the path and the reason logged.
    // Should the samples no longer decode when first used, the clip is
    // silence of its length and the reason is logged.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel.
    std::int64_t frames() const;
    // Seconds.
    float length() const;
    // Interleaved by channel; frames() * channels() of them.
    const std::vector<std::int16_t>& samples() const {
        if (!decoded_) decode();
        return samples_;
    }
    // False while the samples of a clip read from a file are not in memory.
    bool samplesDecoded() const { return decoded_; }
    // The file the samples decode from; empty for a clip made from samples
    // in memory or decoded whole when read.
    const std::string& file() const { return file_; }
    // Frees the samples of a clip read from a file, once a device holds its
    // own copy; they are decoded again when next asked for.
    void releaseDecodedSamples() const;

private:
    struct FromFile {};
    AudioClip(FromFile, std::string name, int frequency, int channels, std::int64_t frames, std::string file);
    void decode() const;

    std::string name_;
    int frequency_;
    int channels_;
    std::int64_t frames_;
    // Empty while not decoded.
    mutable std::vector<std::int16_t> samples_;
    mutable bool decoded_ = true;
    std::string file_; // the file it was read from, if any
};

} // namespace engine
