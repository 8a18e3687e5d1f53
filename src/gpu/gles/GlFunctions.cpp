/*
 * Passes the shader registry's calls on to the OpenGL ES driver through one shared object without
 * state of its own. Strings and info logs are converted to and from the C buffers GL uses. GL
 * calls act on the context current on the calling thread, so one has to be made current first.
 */
#include "gpu/gles/GlFunctions.h"

#include <EGL/egl.h>

#include <vector>

namespace rodozidi {

namespace {

class RealGl final : public GlFunctions {
public:
    const void* currentContext() override
    {
        const EGLContext c = eglGetCurrentContext();
        return c == EGL_NO_CONTEXT ? nullptr : c;
    }
    GLuint createProgram() override { return glCreateProgram(); }
    GLuint createShader(GLenum kind) override { return glCreateShader(kind); }
    void shaderSource(GLuint shader, const std::string& text) override
    {
        const GLchar* src = text.c_str();
        const GLint len = static_cast<GLint>(text.size());
        // The length is passed explicitly, and GL copies the text, so src need only live for this
        // call.
        glShaderSource(shader, 1, &src, &len);
    }
    void compileShader(GLuint shader) override { glCompileShader(shader); }
    GLint shaderParameter(GLuint shader, GLenum name) override
    {
        GLint v = 0;
        glGetShaderiv(shader, name, &v);
        return v;
    }
    std::string shaderInfoLog(GLuint shader) override
    {
        const GLint n = shaderParameter(shader, GL_INFO_LOG_LENGTH);
        // The length includes the terminator, so 1 means an empty log.
        if (n <= 1)
            return {};
        std::vector<GLchar> buf(static_cast<size_t>(n));
        glGetShaderInfoLog(shader, n, nullptr, buf.data());
        return std::string(buf.data());
    }
    void attachShader(GLuint program, GLuint shader) override { glAttachShader(program, shader); }
    void bindAttribLocation(GLuint program, GLuint index, const std::string& name) override
    {
        // Takes effect at the next linkProgram, so it must come before it.
        glBindAttribLocation(program, index, name.c_str());
    }
    void linkProgram(GLuint program) override { glLinkProgram(program); }
    GLint programParameter(GLuint program, GLenum name) override
    {
        GLint v = 0;
        glGetProgramiv(program, name, &v);
        return v;
    }
    std::string programInfoLog(GLuint program) override
    {
        // Counted with the terminator, as for shaders.
        const GLint n = programParameter(program, GL_INFO_LOG_LENGTH);
        if (n <= 1)
            return {};
        std::vector<GLchar> buf(static_cast<size_t>(n));
        glGetProgramInfoLog(program, n, nullptr, buf.data());
        return std::string(buf.data());
    }
    GLint uniformLocation(GLuint program, const std::string& name) override
    {
        return glGetUniformLocation(program, name.c_str());
    }
    GLint attribLocation(GLuint program, const std::string& name) override
    {
        return glGetAttribLocation(program, name.c_str());
    }
    void useProgram(GLuint program) override { glUseProgram(program); }
    void deleteShader(GLuint shader) override { glDeleteShader(shader); }
    void deleteProgram(GLuint program) override { glDeleteProgram(program); }
};

} // namespace

GlFunctions& GlFunctions::real()
{
    // Built once on first use, even with several threads calling, and valid until the program
    // ends.
    static RealGl gl;
    return gl;
}

} // namespace rodozidi
