#pragma once

#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {

// A linked GL program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure error holds the GL log.
    bool build(const std::string& name, const std::string& vertex, const std::string& fragment,
               std::string& error);
    void use() const { glUseProgram(id_); }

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
    GLuint id_ = 0;
    std::unordered_map<const char*, GLint> locations_; // keyed by the literal's address
};

} // namespace engine
