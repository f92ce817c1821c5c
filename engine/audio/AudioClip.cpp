/*
 * Loads WAV and Ogg Vorbis files as interleaved 16-bit samples, putting off the decoding where
 * format and length can be learned without it. For such a file loadFile makes a clip that
 * remembers its path; decode fills in the samples later, and releaseDecodedSamples drops them so
 * that they can be decoded again. Other WAV files are decoded at once and keep no path. The frame
 * count found at load stays fixed, and decode fits the samples to it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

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
    // The parameter is unsigned because std::tolower is undefined for negative char values, which
    // bytes outside ASCII can be.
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
    // Channels and rate are the same on both sides, so just the sample format is converted.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) <
        0) {
        SDL_FreeWAV(raw);
        return fail(path, SDL_GetError());
    }
    // SDL converts in place, so the buffer needs len_mult times the input to hold the largest
    // step. The floor of 1 makes sure that the raw bytes fit.
    std::vector<Uint8> buffer(static_cast<size_t>(rawBytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), raw, rawBytes);
    SDL_FreeWAV(raw);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(rawBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return fail(path, SDL_GetError());
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawBytes;

    const size_t frameBytes = sizeof(std::int16_t) * wav.channels;
    // Dividing first drops an incomplete last frame: 10 bytes of stereo have 4-byte frames, so 2
    // frames or 4 samples remain and 8 bytes are copied.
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
        // The call takes its room in single shorts but returns frames, hence the factor
        // info.channels on the offset and the room, and none on `decoded`.
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis, info.channels, samples.data() + decoded * info.channels,
            static_cast<int>((expected - decoded) * info.channels));
        if (got <= 0) break;
        decoded += static_cast<size_t>(got);
    }
    stb_vorbis_close(vorbis);
    // A stream that stops early is a fault, not a shorter clip. The decoder is closed above, so
    // both ways out have freed it.
    if (decoded < expected)
        return fail(path, "stream ends after " + std::to_string(decoded) + " of " + std::to_string(expected) +
                              " sample frames");
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate), info.channels,
                                       std::move(samples));
}

// What can be known of a sound before decoding it. A frame is one sample for each channel.
struct SoundFormat {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// The format of a WAV file of plain PCM (8 to 32 bits) or 32-bit float,
// which SDL decodes frame for frame, from its header alone; nothing for any
// other WAV, which is decoded at once so that SDL judges it.
std::optional<SoundFormat> plainWavFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (!in || ec) return std::nullopt;
    auto u16 = [](const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); };
    // Little-endian whatever the host's byte order: the bytes 44 AC 00 00 give 0xAC44, a rate of
    // 44100.
    auto u32 = [&](const unsigned char* p) { return u16(p) | u16(p + 2) << 16; };
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<SoundFormat> format;
    // Kept across chunks, since the data chunk is judged by the format chunk before it. If data
    // comes first, `format` is still empty and the function gives nothing.
    std::uint32_t tag = 0, bits = 0, blockAlign = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uint32_t size = u32(chunk + 4);
        const std::uint64_t body = static_cast<std::uint64_t>(in.tellg());
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // 26 bytes reach just past the sub-format's tag at offset 24. A shorter chunk, of at
            // least 16 bytes, leaves the rest zero.
            unsigned char f[26] = {};
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), std::min<std::uint32_t>(size, sizeof f)))
                return std::nullopt;
            tag = u16(f);
            if (tag == 0xFFFE && size >= sizeof f) tag = u16(f + 24); // extensible: the sub-format's tag
            format = SoundFormat{static_cast<int>(u32(f + 4)), static_cast<int>(u16(f + 2)), 0};
            blockAlign = u16(f + 12);
            bits = u16(f + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const bool plain = (tag == 1 && bits >= 8 && bits <= 32 && bits % 8 == 0) || (tag == 3 && bits == 32);
            // The block size must agree with the other fields: 2 channels of 16 bits need 4.
            // Passing this check also means that blockAlign is not zero in the division below.
            if (!format || !plain || format->channels < 1 || format->frequency < 1 ||
                blockAlign != static_cast<std::uint32_t>(format->channels) * bits / 8)
                return std::nullopt;
            // A data chunk cut short holds the whole frames that are there.
            const std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - std::min(fileSize, body));
            // With 1000 bytes announced but 402 left in the file, a blockAlign of 4 gives 100
            // frames.
            format->frames = static_cast<std::int64_t>(bytes / blockAlign);
            return format;
        }
        // Counted from the chunk's body, so it doesn't matter how much of it was read. Chunks are
        // padded to an even length: one of 5 bytes is skipped as 6. Past the end of the file the
        // next read fails and ends the loop.
        in.seekg(static_cast<std::streamoff>(body + size + (size & 1)));
    }
    return std::nullopt;
}

// Opens the stream for its format and length without decoding the samples. Unlike plainWavFormat
// it logs the fault itself, so its caller just returns null.
std::optional<SoundFormat> oggFormat(const std::string& path) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!vorbis) {
        fail(path, error == VORBIS_file_open_failure
                       ? std::string("cannot open the file")
                       : "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const SoundFormat format{static_cast<int>(info.sample_rate), info.channels,
                             static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(vorbis))};
    stb_vorbis_close(vorbis);
    return format;
}

// Anything but .wav is taken for Ogg, which holds because loadFile gives a path just to clips of
// those two kinds.
std::shared_ptr<AudioClip> decodeFile(const std::string& path, std::string name) {
    return lowerExtension(path) == ".wav" ? loadWav(path, std::move(name)) : loadOgg(path, std::move(name));
}

} // namespace

// Members are initialized in the order they are declared, so channels_ must be declared before
// frames_, which divides by it, and frames_ before samples_, which empties the parameter.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), channels_(std::max(channels, 1)),
      frames_(static_cast<std::int64_t>(samples.size()) / channels_), samples_(std::move(samples)) {}

AudioClip::AudioClip(FromFile, std::string name, int frequency, int channels, std::int64_t frames,
                     std::string file)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), channels_(std::max(channels, 1)),
      frames_(frames), decoded_(false), file_(std::move(file)) {}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string ext = lowerExtension(file);
    std::string name = file.stem().string();
    std::optional<SoundFormat> format;
    if (ext == ".wav") {
        format = plainWavFormat(path);
        if (!format) return loadWav(path, std::move(name));
    } else if (ext == ".ogg") {
        format = oggFormat(path);
        if (!format) return nullptr;
    } else {
        return fail(path, "expected a .wav or .ogg file");
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(FromFile{}, std::move(name), format->frequency, format->channels, format->frames, path));
}

void AudioClip::releaseDecodedSamples() const {
    // A clip without a file keeps its samples, since they could not be read back.
    if (file_.empty() || !decoded_) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Pointers into the samples are invalid from here on.
    std::vector<std::int16_t>().swap(samples_);
    decoded_ = false;
}

void AudioClip::decode() const {
    // Stays set when decoding fails: the clip then counts as decoded, with silence as its samples,
    // until they are released.
    decoded_ = true;
    const std::string& file = file_;
    const auto decoded = decodeFile(file, name_);
    // Samples of another rate or channel count would not fit the format this clip already reports,
    // so they are not taken.
    if (decoded && (decoded->channels_ != channels_ || decoded->frequency_ != frequency_))
        Log::error(file + ": changed its format since it was loaded; the clip stays silent");
    else if (decoded)
        samples_ = std::move(decoded->samples_);
    const size_t expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    // Where nothing was taken, the cause has been logged already. Otherwise the samples are cut or
    // padded: 90 stereo frames where 100 were expected are 180 samples, grown to 200 with 20
    // zeros.
    if (decoded && !samples_.empty() && samples_.size() != expected)
        Log::error(file + ": decoded " + std::to_string(samples_.size() / channels_) + " sample frames where " +
                   std::to_string(frames_) + " were expected");
    // Silence where nothing decoded, so that the clip keeps the length it was loaded with.
    samples_.resize(expected);
}

std::int64_t AudioClip::frames() const { return frames_; }

// Divided as double, because a float can't hold every frame count above 16777216, about six
// minutes at 44100 Hz. frequency_ is at least 1, so the division is defined.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }

} // namespace engine
