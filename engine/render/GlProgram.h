#pragma once

#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {

class GlProgramCache;

// A GL program with its uniform locations looked up once. It is linked when
// first used (or built), from the cache's binary where there is one, else by
// compiling its sources (and then stored in the cache).
class GlProgram {
public:
    GlProgram(std::string name, std::string vertex, std::string fragment, GlProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return name_; }
    // Links now unless already tried; false, with the GL log in error, when
    // it does not build. A program is tried once.
    bool build(std::string& error);
    bool tried() const { return tried_; }
    // Whether the last build came from the cache instead of the compiler.
    bool fromCache() const { return fromCache_; }
    // Builds first if needed; one that does not build is logged and draws nothing.
    void use();

    GLint location(const char* uniform);
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, Vec2 v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, Vec3 v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, Vec4 v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const glm::mat3& m) {
        glUniformMatrix3fv(location(uniform), 1, GL_FALSE, &m[0][0]);
    }
    void set(const char* uniform, const Mat4& m) {
        glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]);
    }

private:
    bool compileAndLink(std::string& error);

    std::string name_, vertex_, fragment_;
    GlProgramCache* cache_;
    bool tried_ = false;
    bool fromCache_ = false;
    GLuint id_ = 0;
    std::unordered_map<const char*, GLint> locations_; // keyed by the literal's address
};

} // namespace engine
