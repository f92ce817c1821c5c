/*
 * Gets a linked GL program from two source strings, at the latest when it is first used. use() and
 * build() share the tried_ flag, so the work is attempted once whichever comes first. An attempt
 * asks the disk cache for a binary, and on a miss compiles, links and hands the result back to the
 * cache. Uniform values go to whichever program is bound, so use() must come before set().
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlProgramCache.h"

namespace engine {
namespace {

GLuint compile(GLenum type, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that an empty log still reads as an empty string.
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string name, std::string vertex, std::string fragment, GlProgramCache* cache)
    : name_(std::move(name)), vertex_(std::move(vertex)), fragment_(std::move(fragment)), cache_(cache) {}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::use() {
    if (!tried_) {
        std::string error;
        if (!build(error)) Log::error("renderer: " + error);
    }
    // After a failed build id_ is 0, which unbinds any program. The error is logged once, since
    // tried_ is set by then.
    glUseProgram(id_);
}

bool GlProgram::build(std::string& error) {
    if (tried_) {
        // The full GL log went to the first caller, so later calls get just this short message.
        if (!id_) error = name_ + " did not build";
        return id_ != 0;
    }
    tried_ = true;
    // The zero byte marks where one source ends: without it "ab" + "c" and "a" + "bc" would give
    // the same cache key.
    const std::string sources = vertex_ + '\0' + fragment_;
    if (cache_) {
        id_ = glCreateProgram();
        if (cache_->load(name_, sources, id_)) {
            fromCache_ = true;
            return true;
        }
        // A miss may leave a refused binary in this object, so it is dropped and compileAndLink()
        // makes its own.
        glDeleteProgram(id_);
        id_ = 0;
    }
    if (!compileAndLink(error)) return false;
    if (cache_) cache_->store(name_, sources, id_);
    return true;
}

bool GlProgram::compileAndLink(std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_, log);
    if (!vs) {
        error = name_ + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name_ + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    // The hint affects the next link, so it has to be set before glLinkProgram().
    if (cache_ && cache_->enabled()) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Shaders still attached are just flagged here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, text.data());
        error = name_ + " link: " + text.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::location(const char* uniform) {
    // The lookup compares addresses, not text, so names must be string literals or otherwise stay
    // unchanged in place. A location of -1 is remembered too, and GL ignores values sent to it.
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

} // namespace engine
