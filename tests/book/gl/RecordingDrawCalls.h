// The solid views' GL calls recorded on their way to OpenGL ES: each draw
// with the culled face and the uniform values in force when it was made.
#pragma once

#include "book/gl/SolidDrawCalls.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <vector>

namespace rodozidi::test {

// Keeps a copy of the drawing state at each draw while passing the calls on, so a test can check
// both the order of passes and the pixels. The recorder's setters update the state in force, and
// `drawArrays` copies it into a RecordedDraw. Clearing `draws` leaves that state alone, so
// uniforms set earlier still appear in later records.
struct RecordedDraw {
    GLenum mode { 0 };
    GLsizei count { 0 };
    GLenum culled { 0 };
    // Only the address is kept, to tell which mesh was drawn; the record does not own the floats.
    const float* positions { nullptr };
    // Scalars in x; vectors as they were set.
    std::map<std::string, glm::vec4> uniforms;

    float value(const std::string& name) const
    {
        // A uniform that was not set reads as -999, so a forgotten one fails a comparison instead
        // of passing as 0.
        const auto it = uniforms.find(name);
        return it == uniforms.end() ? -999.0f : it->second.x;
    }
    glm::vec4 vector(const std::string& name) const
    {
        const auto it = uniforms.find(name);
        return it == uniforms.end() ? glm::vec4(-999.0f) : it->second;
    }
};

class RecordingDrawCalls final : public SolidDrawCalls {
public:
    void uniform1f(GLint location, const char* name, float value) override
    {
        m_current[name] = glm::vec4(value, 0, 0, 0);
        m_gl->uniform1f(location, name, value);
    }
    void uniform1i(GLint location, const char* name, int value) override
    {
        // Integers are stored as floats, so `value` reads both kinds.
        m_current[name] = glm::vec4(static_cast<float>(value), 0, 0, 0);
        m_gl->uniform1i(location, name, value);
    }
    void uniform3f(GLint location, const char* name, glm::vec3 value) override
    {
        m_current[name] = glm::vec4(value, 0);
        m_gl->uniform3f(location, name, value);
    }
    void uniform4f(GLint location, const char* name, glm::vec4 value) override
    {
        m_current[name] = value;
        m_gl->uniform4f(location, name, value);
    }
    void uniformMatrix4(GLint location, const char* name, const float* columnMajor) override
    {
        // The sixteen floats are copied, but matrices stay out of the per-draw records.
        matrices[name] = glm::make_mat4(columnMajor);
        m_gl->uniformMatrix4(location, name, columnMajor);
    }
    void cullFace(GLenum face) override
    {
        m_culled = face;
        m_gl->cullFace(face);
    }
    void attribArray(GLint slot, const char* name, int size, const float* data) override
    {
        // Wrapping the name compares its text rather than the pointers.
        if (std::string(name) == "Position")
            m_positions = data;
        m_gl->attribArray(slot, name, size, data);
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override
    {
        // The values follow the field order of RecordedDraw; `first` is passed on but not
        // recorded.
        draws.push_back({ mode, count, m_culled, m_positions, m_current });
        m_gl->drawArrays(mode, first, count);
    }

    std::vector<RecordedDraw> draws;
    // The last matrix set under each name.
    std::map<std::string, glm::mat4> matrices;

private:
    std::shared_ptr<SolidDrawCalls> m_gl { SolidDrawCalls::direct() };
    std::map<std::string, glm::vec4> m_current;
    GLenum m_culled { 0 };
    const float* m_positions { nullptr };
};

} // namespace rodozidi::test
