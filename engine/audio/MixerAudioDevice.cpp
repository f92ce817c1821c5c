/*
 * Plays channels through SDL_mixer, either as converted chunks or on the single music stream. open
 * gets the library and a device, then notes the format that chunks must match. play tries
 * playStream first and falls back to chunkFor, which caches one chunk per clip by address.
 * Channels own their clips while chunks only watch them, so letting go of a channel's clip is
 * followed by dropUnusedChunks; the sound must be halted before that, or the mixer could read
 * freed samples.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024; // about 23 ms: short enough for a click to feel instant
// A clip this long or longer is read from its file as it plays: a minute of
// music converted whole would hold 10 MiB.
constexpr float kStreamedSeconds = 10;

// A clip without a file has no extension and so does not stream. The test ignores case: a .WAV of
// exactly 10 s streams, while an Ogg clip of any length becomes a chunk.
bool streams(const AudioClip& clip) {
    std::string ext = std::filesystem::path(clip.file()).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav" && clip.length() >= kStreamedSeconds;
}

bool openMixer(const MixerLibrary& mix, std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (mix.openAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        failure = Mix_GetError();
        // Undoes the init above, so that the second attempt in open starts the subsystem afresh
        // and SDL chooses a driver again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open() {
    std::string failure;
    const MixerLibrary* mix = MixerLibrary::get(failure);
    if (!mix) {
        Log::error("audio: no sound, the mixer library did not load (" + failure + ")");
        return nullptr;
    }
    if (!openMixer(*mix, failure)) {
        Log::info("audio: no sound device (" + failure + "), continuing on the silent dummy driver");
        // Override: an SDL_AUDIODRIVER naming the driver that just failed must not win again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openMixer(*mix, failure)) {
            Log::error("audio: the dummy driver did not open either: " + failure);
            return nullptr;
        }
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The opened device may differ from what was asked for; conversions target these values.
    mix->querySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(*mix, frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(const MixerLibrary& mix, int frequency, std::uint16_t format, int channels)
    : mix_(mix), frequency_(frequency), format_(format), outputChannels_(channels) {}

MixerAudioDevice::~MixerAudioDevice() {
    // Nothing may still be mixing a chunk when it is freed.
    mix_.haltChannel(-1);
    if (stream_.music) mix_.freeMusic(stream_.music);
    for (auto& [key, entry] : chunks_) mix_.freeChunk(entry.chunk);
    chunks_.clear();
    mix_.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudioDevice::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int MixerAudioDevice::openChannel() {
    int id;
    if (!freeChannels_.empty()) {
        id = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        id = static_cast<int>(channels_.size());
        channels_.emplace_back();
        // Passing -1 only reports the count. Doubling keeps growth rare: with 8 allocated, id 8
        // asks for max(9, 16) = 16.
        const int allocated = mix_.allocateChannels(-1);
        if (id >= allocated) mix_.allocateChannels(std::max(id + 1, allocated * 2));
    }
    channels_[static_cast<size_t>(id)] = Channel{};
    halt(id);
    // A reused mixer channel keeps the volume of its previous owner until told otherwise.
    applyVolume(id, channels_[static_cast<size_t>(id)]);
    return id;
}

void MixerAudioDevice::closeChannel(int channel) {
    if (Channel* c = find(channel)) {
        halt(channel);
        *c = Channel{};
        freeChannels_.push_back(channel);
        dropUnusedChunks();
    }
}

void MixerAudioDevice::setClip(int channel, const std::shared_ptr<AudioClip>& clip) {
    if (Channel* c = find(channel)) {
        // Halted before the assignment, which may release the last reference to the old clip and
        // let its chunk be freed below. Setting the same clip again does not interrupt it.
        if (c->clip != clip) halt(channel);
        c->clip = clip;
        dropUnusedChunks();
    }
}

// SDL_mixer fixes the loop count when a channel or the stream starts; a
// change takes effect at the next play, and an end reported by the sources'
// clock halts a chunk or stream that still loops.
void MixerAudioDevice::setLoop(int channel, bool loop) {
    if (Channel* c = find(channel)) c->loop = loop;
}

void MixerAudioDevice::setVolume(int channel, float volume) {
    if (Channel* c = find(channel)) {
        c->volume = std::clamp(volume, 0.0f, 1.0f);
        applyVolume(channel, *c);
    }
}

void MixerAudioDevice::setMute(int channel, bool mute) {
    if (Channel* c = find(channel)) {
        c->mute = mute;
        applyVolume(channel, *c);
    }
}

void MixerAudioDevice::play(int channel) {
    Channel* c = find(channel);
    if (!c) return;
    if (c->clip && playStream(channel, *c)) return;
    // Reached when the clip did not go on the stream or there is none, so playing a null clip
    // still silences the channel.
    halt(channel);
    Mix_Chunk* chunk = c->clip ? chunkFor(c->clip) : nullptr;
    if (!chunk) return;
    applyVolume(channel, *c);
    if (mix_.playChannel(channel, chunk, c->loop ? -1 : 0) < 0) {
        Log::warning("audio: cannot play " + c->clip->name() + ": " + Mix_GetError());
        return;
    }
    // A sound started in the background waits for setPaused(false).
    if (paused_) mix_.pause(channel);
}

void MixerAudioDevice::stop(int channel) {
    if (find(channel)) halt(channel);
}

void MixerAudioDevice::finished(int channel) { stop(channel); }

void MixerAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        mix_.pause(-1);
        mix_.pauseMusic();
    } else {
        mix_.resume(-1);
        mix_.resumeMusic();
    }
}

// The pointer is good until openChannel grows channels_. An unknown id gives null, which callers
// take as nothing to do.
MixerAudioDevice::Channel* MixerAudioDevice::find(int channel) {
    return channel >= 0 && channel < static_cast<int>(channels_.size())
               ? &channels_[static_cast<size_t>(channel)]
               : nullptr;
}

void MixerAudioDevice::applyVolume(int channel, const Channel& state) {
    // Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The stored volume is untouched by muting
    // and returns with unmute.
    const int volume = state.mute ? 0 : static_cast<int>(std::lround(state.volume * MIX_MAX_VOLUME));
    mix_.volume(channel, volume);
    if (stream_.channel == channel) mix_.volumeMusic(volume);
}

void MixerAudioDevice::halt(int channel) {
    mix_.haltChannel(channel);
    // Only the channel that holds the stream may end it; resetting stream_ frees it for the next
    // long clip.
    if (stream_.channel != channel) return;
    mix_.freeMusic(stream_.music); // halts it first
    stream_ = Stream{};
}

bool MixerAudioDevice::playStream(int channel, const Channel& state) {
    const AudioClip& clip = *state.clip;
    if (!streams(clip) || (stream_.channel >= 0 && stream_.channel != channel)) return false;
    // The stream, once open, is the channel's clip: another clip halts it.
    if (stream_.channel != channel) {
        // The channel may still be playing this clip as a chunk, begun while another channel held
        // the stream.
        mix_.haltChannel(channel);
        stream_.music = mix_.loadMusic(clip.file().c_str());
        if (!stream_.music) {
            Log::warning("audio: cannot stream " + clip.name() + ": " + Mix_GetError());
            return false;
        }
        stream_.channel = channel;
    }
    applyVolume(channel, state);
    if (mix_.playMusic(stream_.music, state.loop ? -1 : 0) < 0) {
        Log::warning("audio: cannot play " + clip.name() + ": " + Mix_GetError());
        // Gives the stream up, so play falls back to a chunk and other channels may claim it.
        halt(channel);
        return false;
    }
    if (paused_) mix_.pauseMusic();
    return true;
}

Mix_Chunk* MixerAudioDevice::chunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    // The address alone is no proof: an expired entry may sit under the address of a new clip, and
    // lock() then gives null.
    if (it != chunks_.end() && it->second.clip.lock() == clip) return it->second.chunk;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          format_, static_cast<Uint8>(outputChannels_), frequency_) < 0) {
        Log::warning("audio: cannot convert " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    const auto& samples = clip->samples();
    const size_t bytes = samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest size on the way, len_mult
    // times the input. Mono 16-bit at 22050 Hz going to 16-bit stereo at 44100 Hz ends at about
    // four times its bytes.
    Chunk entry{clip, std::vector<std::uint8_t>(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1))),
                nullptr};
    std::memcpy(entry.pcm.data(), samples.data(), bytes);
    // The chunk is the copy that plays; the clip decodes again if ever asked.
    clip->releaseDecodedSamples();
    cvt.buf = entry.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::warning("audio: cannot convert " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    // Trimmed before quickLoadRaw, because the chunk keeps a pointer into pcm and does not copy
    // it.
    entry.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    entry.chunk = mix_.quickLoadRaw(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
    if (!entry.chunk) {
        Log::warning("audio: cannot load " + clip->name() + ": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    if (it != chunks_.end()) mix_.freeChunk(it->second.chunk);
    // Moving the vector keeps its heap buffer, so the chunk's pointer stays valid.
    chunks_[clip.get()] = std::move(entry);
    return chunk;
}

// A chunk lives while its clip does; a dead clip's address may come back as a new one.
void MixerAudioDevice::dropUnusedChunks() {
    // An expired clip is held by no channel, and setClip and closeChannel halt before letting go,
    // so its chunk is not playing.
    std::erase_if(chunks_, [this](auto& item) {
        if (!item.second.clip.expired()) return false;
        mix_.freeChunk(item.second.chunk);
        return true;
    });
}

} // namespace engine
