/*
 * Implements the seam as stateless calls into OpenGL ES 2, which act on the current context and
 * program; the names are dropped, since GL needs just the location or slot.
 */
#include "book/gl/SolidDrawCalls.h"

namespace rodozidi {

namespace {

class DirectDrawCalls final : public SolidDrawCalls {
public:
    void uniform1f(GLint location, const char*, float value) override { glUniform1f(location, value); }
    void uniform1i(GLint location, const char*, int value) override { glUniform1i(location, value); }
    void uniform3f(GLint location, const char*, glm::vec3 value) override
    {
        glUniform3f(location, value.x, value.y, value.z);
    }
    void uniform4f(GLint location, const char*, glm::vec4 value) override
    {
        glUniform4f(location, value.x, value.y, value.z, value.w);
    }
    void uniformMatrix4(GLint location, const char*, const float* columnMajor) override
    {
        // glm stores matrices by columns, as GL expects, and OpenGL ES 2 accepts no transpose
        // value but GL_FALSE.
        glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
    }
    void cullFace(GLenum face) override
    {
        glEnable(GL_CULL_FACE);
        glCullFace(face);
    }
    void attribArray(GLint slot, const char*, int size, const float* data) override
    {
        // A program without the attribute has no slot to feed.
        if (slot < 0)
            return;
        // GL keeps the address and reads the floats at glDrawArrays, so `data` must outlive the
        // draw.
        glVertexAttribPointer(static_cast<GLuint>(slot), size, GL_FLOAT, GL_FALSE, 0, data);
        glEnableVertexAttribArray(static_cast<GLuint>(slot));
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override
    {
        // An empty mesh issues no draw; a negative count would raise GL_INVALID_VALUE.
        if (count > 0)
            glDrawArrays(mode, first, count);
    }
};

} // namespace

std::shared_ptr<SolidDrawCalls> SolidDrawCalls::direct()
{
    return std::make_shared<DirectDrawCalls>();
}

} // namespace rodozidi
