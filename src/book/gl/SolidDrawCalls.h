// The GL calls with which the solid views lay out the passes of a frame:
// uniforms, culling, the client-side arrays and the draws. The views make
// them through this seam so that a frame's passes can be followed in order;
// direct() passes each straight to OpenGL ES.
#pragma once

#include <GLES2/gl2.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace rodozidi {

class SolidDrawCalls {
public:
    virtual ~SolidDrawCalls() = default;

    // `location` in the program in use; `name` says which uniform it is.
    virtual void uniform1f(GLint location, const char* name, float value) = 0;
    virtual void uniform1i(GLint location, const char* name, int value) = 0;
    virtual void uniform3f(GLint location, const char* name, glm::vec3 value) = 0;
    virtual void uniform4f(GLint location, const char* name, glm::vec4 value) = 0;
    virtual void uniformMatrix4(GLint location, const char* name, const float* columnMajor) = 0;
    // Culling on, with `face` culled.
    virtual void cullFace(GLenum face) = 0;
    // Feeds attribute `slot` from `data` (`size` floats a vertex, tightly
    // packed) and enables its array.
    virtual void attribArray(GLint slot, const char* name, int size, const float* data) = 0;
    virtual void drawArrays(GLenum mode, GLint first, GLsizei count) = 0;

    static std::shared_ptr<SolidDrawCalls> direct();
};

} // namespace rodozidi
