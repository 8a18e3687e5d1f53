// Uniform setters that skip names the program does not use (the compiler
// drops unused uniforms, so a missing name is not an error).
#pragma once

#include <GLES2/gl2.h>

namespace rodozidi::gles {

// The texture corners of a whole quad drawn as a triangle strip.
inline constexpr GLfloat kQuadTexCoords[] = { 0, 0, 1, 0, 0, 1, 1, 1 };

inline void setFloat(GLuint program, const char* name, float value)
{
    const GLint loc = glGetUniformLocation(program, name);
    if (loc >= 0)
        glUniform1f(loc, value);
}

inline void setInt(GLuint program, const char* name, GLint value)
{
    const GLint loc = glGetUniformLocation(program, name);
    if (loc >= 0)
        glUniform1i(loc, value);
}

} // namespace rodozidi::gles
