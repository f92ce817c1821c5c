#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> fail(const std::string& path, const std::string& why) {
    Log::error(path + ": " + why);
    return nullptr;
}

std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string name) {
    SDL_AudioSpec wav;
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    // SDL's reader covers the WAV variants (PCM, float, ADPCM) and names the
    // chunk it choked on.
    if (!SDL_LoadWAV(path.c_str(), &wav, &raw, &rawBytes)) return fail(path, SDL_GetError());

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) <
        0) {
        SDL_FreeWAV(raw);
        return fail(path, SDL_GetError());
    }
    std::vector<Uint8> buffer(static_cast<size_t>(rawBytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), raw, rawBytes);
    SDL_FreeWAV(raw);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(rawBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return fail(path, SDL_GetError());
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawBytes;

    const size_t frameBytes = sizeof(std::int16_t) * wav.channels;
    std::vector<std::int16_t> samples(bytes / frameBytes * wav.channels);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(std::move(name), wav.freq, wav.channels, std::move(samples));
}

std::shared_ptr<AudioClip> loadOgg(const std::string& path, std::string name) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!vorbis)
        return fail(path,
                    error == VORBIS_file_open_failure
                        ? std::string("cannot open the file")
                        : "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const size_t expected = stb_vorbis_stream_length_in_samples(vorbis);
    std::vector<std::int16_t> samples(expected * static_cast<size_t>(info.channels));
    size_t decoded = 0; // frames
    while (decoded < expected) {
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis, info.channels, samples.data() + decoded * info.channels,
            static_cast<int>((expected - decoded) * info.channels));
        if (got <= 0) break;
        decoded += static_cast<size_t>(got);
    }
    stb_vorbis_close(vorbis);
    if (decoded < expected)
        return fail(path, "stream ends after " + std::to_string(decoded) + " of " + std::to_string(expected) +
                              " sample frames");
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate), info.channels,
                                       std::move(samples));
}

} // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), channels_(std::max(channels, 1)),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string ext = lowerExtension(file);
    std::string name = file.stem().string();
    if (ext == ".wav") return loadWav(path, std::move(name));
    if (ext == ".ogg") return loadOgg(path, std::move(name));
    return fail(path, "expected a .wav or .ogg file");
}

std::int64_t AudioClip::frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }

float AudioClip::length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }

} // namespace engine
