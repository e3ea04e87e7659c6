/*
 * Builds a GL program by compiling both stages, attaching them and linking, with the driver's text
 * logged where a step fails. A failure neither stops the sequence nor changes what is returned:
 * the caller gets the program's name either way and has to delete it.
 */
#include "engine/render/shader_program.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

GLuint compileStage(GLenum kind, const char* source, std::string_view what) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        Log::error("renderer: " + std::string(what) + " shader does not compile: " + text);
    }
    return shader;
}

}  // namespace

unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource,
                           std::string_view what) {
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, what);
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, what);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program
    // that holds them, so their names need not be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        Log::error("renderer: " + std::string(what) + " shaders do not link: " + text);
    }
    return program;
}

}  // namespace engine
