#pragma once

#include <epoxy/gl.h>
#include <filesystem>
#include <string>

namespace engine {

// Linked programs kept on disk as the driver's own binaries, so that a later
// start links them without compiling. One file per program name; each file
// records what it was made from (the sources and the driver's vendor,
// renderer and version) and a checksum of the binary. A file that is stale
// (other sources, another driver), damaged or refused by the driver is
// deleted, and the program is compiled again and stored anew.
//
// Does nothing where the driver offers no program binary formats or when no
// folder was given. Use it with the program's GL context current.
class GlProgramCache {
public:
    // No folder: no cache.
    explicit GlProgramCache(std::filesystem::path folder);

    // $XDG_CACHE_HOME/rollway, or ~/.cache/rollway; empty when neither
    // variable is set.
    static std::filesystem::path defaultFolder();

    bool enabled() const { return enabled_; }
    // Links program (created, nothing attached) from the stored binary of
    // these sources. False when there is none or it was dropped.
    bool load(const std::string& name, const std::string& sources, GLuint program);
    // Stores the binary of a program linked from these sources; it must have
    // been linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT set.
    void store(const std::string& name, const std::string& sources, GLuint program);

    // The file a program's binary is kept in.
    std::filesystem::path fileFor(const std::string& name) const;

private:
    std::string stamp(const std::string& sources) const;

    std::filesystem::path folder_;
    bool enabled_ = false;
    std::string driver_;
};

} // namespace engine
