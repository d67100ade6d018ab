/*
 * Compiles a vertex shader and a fragment shader and links them into one OpenGL program; a compile
 * or link failure becomes an error that carries the driver's info log. Each shader is deleted on
 * every path, so only a linked program outlives the call.
 */
#include "gl_program.hpp"

#include <string>

namespace framework::gl {
namespace {

// The info log of a shader or program, read with the matching pair of GL calls.
template <class GetParameter, class GetLog>
std::string info_log(GLuint object, GetParameter get_parameter, GetLog get_log) {
    GLint length = 0;
    get_parameter(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the buffer can be written even when the log is empty; the reported
    // length counts the terminating null.
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    get_log(object, GLsizei(log.size()), nullptr, log.data());
    // Building the result from c_str() cuts the string at its first null, dropping the terminator
    // and any unused bytes.
    return log.c_str();
}

Result<GLuint> compile(GLenum stage, const char* source, const char* name) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = info_log(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return std::unexpected(Error{std::string("Compiling the ") + name + ": " + log});
    }
    return shader;
}

} // namespace

Result<GLuint> build_program(const char* vertex_source, const char* fragment_source) {
    auto vertex = compile(GL_VERTEX_SHADER, vertex_source, "vertex shader");
    if (!vertex) {
        return vertex;
    }
    auto fragment = compile(GL_FRAGMENT_SHADER, fragment_source, "fragment shader");
    if (!fragment) {
        glDeleteShader(*vertex);
        return fragment;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it is freed with the program.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = info_log(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return std::unexpected(Error{"Linking the shader program: " + log});
    }
    return program;
}

} // namespace framework::gl
