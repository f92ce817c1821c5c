/*
 * Builds the whole WAV image in one string, header then samples, and only then opens the file and
 * writes it in a single call. The put helpers append integers lowest byte first, as RIFF requires,
 * whatever the host's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "Synth.h"

namespace soundgen {
namespace {

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Low half first: 0x00010203 is appended as 03 02 01 00.
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

bool writeWav(const std::string& path, int channels, const std::vector<double>& interleaved,
              std::string& error) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, kRate);
    // Bytes per second; stereo gives 44100 * 2 * 2 = 176400.
    put32(out, static_cast<std::uint32_t>(kRate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double s : interleaved) {
        // Scaling by 32767 keeps +1.0 within int16_t, where 32768 would not fit; -1.0 becomes
        // -32767.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path + ": cannot create (" + std::strerror(errno) + ")";
        return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

} // namespace soundgen
