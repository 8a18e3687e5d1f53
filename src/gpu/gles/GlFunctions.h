// The GL calls of the shader registry, behind an interface so that tests can
// count them (program switches, deletions) while the real driver runs.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace rodozidi {

class GlFunctions {
public:
    virtual ~GlFunctions() = default;

    // The EGL context current on this thread (null for none).
    virtual const void* currentContext() = 0;

    virtual GLuint createProgram() = 0;
    virtual GLuint createShader(GLenum kind) = 0;
    virtual void shaderSource(GLuint shader, const std::string& text) = 0;
    virtual void compileShader(GLuint shader) = 0;
    virtual GLint shaderParameter(GLuint shader, GLenum name) = 0;
    virtual std::string shaderInfoLog(GLuint shader) = 0;
    virtual void attachShader(GLuint program, GLuint shader) = 0;
    virtual void bindAttribLocation(GLuint program, GLuint index, const std::string& name) = 0;
    virtual void linkProgram(GLuint program) = 0;
    virtual GLint programParameter(GLuint program, GLenum name) = 0;
    virtual std::string programInfoLog(GLuint program) = 0;
    virtual GLint uniformLocation(GLuint program, const std::string& name) = 0;
    virtual GLint attribLocation(GLuint program, const std::string& name) = 0;
    virtual void useProgram(GLuint program) = 0;
    virtual void deleteShader(GLuint shader) = 0;
    virtual void deleteProgram(GLuint program) = 0;

    // The driver itself.
    static GlFunctions& real();
};

} // namespace rodozidi
