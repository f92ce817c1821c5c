/*
 * Saves linked GL programs to disk and loads them back, with enough beside each binary to tell
 * whether it still fits. store() writes a fixed header and then the driver's bytes; load() checks
 * that header field by field before the driver sees the binary. Both derive the stamp from the
 * driver's strings plus the sources, so a change in either makes the old file a miss. Failures
 * here cost a compile and are never passed on as errors.
 */
#include "engine/render/GlProgramCache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'R', 'W', 'P', 'R', 'O', 'G', '1', '\n'};

// What precedes the binary in a file.
struct Header {
    char magic[8];
    std::uint64_t stamp;    // hash of the sources and the driver
    std::uint64_t checksum; // hash of the binary
    std::uint32_t format;
    std::uint32_t length;
};

// FNV-1a in 64 bits: each byte is mixed in with xor and the product wraps on overflow. It finds
// stale or damaged files and is no protection against deliberate changes.
std::uint64_t fnv1a(const void* data, size_t size) {
    std::uint64_t h = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

std::string glText(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

} // namespace

GlProgramCache::GlProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Leaves enabled_ false before any GL call, so load() and store() return at once.
    if (folder_.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled_ = formats > 0;
    driver_ = glText(GL_VENDOR) + '\n' + glText(GL_RENDERER) + '\n' + glText(GL_VERSION) + '\n';
}

std::filesystem::path GlProgramCache::defaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "rollway";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "rollway";
    return {};
}

std::filesystem::path GlProgramCache::fileFor(const std::string& name) const {
    // Slashes would otherwise name subfolders: "UI/Default" is kept as "UI_Default.glprogram".
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\') c = '_';
    return folder_ / (file + ".glprogram");
}

std::string GlProgramCache::stamp(const std::string& sources) const { return driver_ + sources; }

bool GlProgramCache::load(const std::string& name, const std::string& sources, GLuint program) {
    if (!enabled_) return false;
    const auto file = fileFor(name);
    std::ifstream in(file, std::ios::binary);
    // No file is the normal case on a first start, so it is neither logged nor followed by a
    // delete.
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    Header h{};
    const std::string key = stamp(sources);
    const char* why = nullptr;
    if (bytes.size() < sizeof h) {
        why = "cut short";
    } else {
        std::memcpy(&h, bytes.data(), sizeof h);
        const char* binary = bytes.data() + sizeof h;
        // The order of the checks matters: the length is compared with the real file size before
        // the checksum reads that many bytes. A header giving 1000 needs a file of 1032 bytes.
        if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
            why = "not a program binary of this game";
        else if (h.stamp != fnv1a(key.data(), key.size()))
            why = "made from other sources or by another driver";
        else if (bytes.size() != sizeof h + h.length)
            why = "of the wrong length";
        else if (h.checksum != fnv1a(binary, h.length))
            why = "damaged (its checksum does not match)";
        else {
            glProgramBinary(program, h.format, binary, static_cast<GLsizei>(h.length));
            GLint linked = GL_FALSE;
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
            // Empties GL's error queue, so that a refused binary does not show up as the error of
            // some later call.
            while (glGetError() != GL_NO_ERROR) {
            }
            if (linked) return true;
            why = "refused by the driver";
        }
    }
    Log::info("shader cache: " + file.string() + " is " + why + "; compiling " + name + " again");
    std::error_code ec;
    // With an error code a failed delete does not throw, and the caller compiles either way.
    std::filesystem::remove(file, ec);
    return false;
}

void GlProgramCache::store(const std::string& name, const std::string& sources, GLuint program) {
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write less than it announced; the checksum and length must cover just the
    // bytes that go to disk.
    binary.resize(static_cast<size_t>(written));

    const std::string key = stamp(sources);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.stamp = fnv1a(key.data(), key.size());
    h.checksum = fnv1a(binary.data(), binary.size());
    h.format = format;
    h.length = static_cast<std::uint32_t>(binary.size());

    // Written aside and renamed into place, so that a start that is cut off
    // never leaves half a file to be read.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto file = fileFor(name);
    auto part = file;
    // The process id keeps two running copies from writing to the same temporary file.
    part += ".part" + std::to_string(getpid());
    {
        // If the folder could not be made, opening fails here and the check below reports it. The
        // block closes the stream before the file is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            Log::info("shader cache: cannot write " + part.string());
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

} // namespace engine
