// A GlFunctions that forwards to the real driver and counts the calls the
// registry's rules are about: program switches and deletions.
#pragma once

#include "gpu/gles/GlFunctions.h"

#include <vector>

namespace rodozidi::test {

// Stands in for the GL function table in tests: calls pass on to the real driver, while program
// creation, program switches and deletions are also noted. Tests can then compare the noted ids
// with what they expect, in call order within each list. The ids are real driver ids, so a context
// must be current for the forwarded calls even when this object reports none.
class GlesCountingGl final : public GlFunctions {
public:
    std::vector<GLuint> useProgramCalls;
    std::vector<GLuint> deletedPrograms;
    std::vector<GLuint> deletedShaders;
    int createdPrograms { 0 };
    // Pretend no context is current (for the no-context paths).
    bool hideContext { false };

    // Clears the records only; a hidden context stays hidden.
    void reset()
    {
        useProgramCalls.clear();
        deletedPrograms.clear();
        deletedShaders.clear();
        createdPrograms = 0;
    }

    // Affects this query alone. Other calls still reach the driver while the context is hidden.
    const void* currentContext() override { return hideContext ? nullptr : real().currentContext(); }
    GLuint createProgram() override
    {
        // Counts attempts, so a creation for which the driver returns 0 is included.
        ++createdPrograms;
        return real().createProgram();
    }
    GLuint createShader(GLenum kind) override { return real().createShader(kind); }
    void shaderSource(GLuint s, const std::string& t) override { real().shaderSource(s, t); }
    void compileShader(GLuint s) override { real().compileShader(s); }
    GLint shaderParameter(GLuint s, GLenum n) override { return real().shaderParameter(s, n); }
    std::string shaderInfoLog(GLuint s) override { return real().shaderInfoLog(s); }
    void attachShader(GLuint p, GLuint s) override { real().attachShader(p, s); }
    void bindAttribLocation(GLuint p, GLuint i, const std::string& n) override { real().bindAttribLocation(p, i, n); }
    void linkProgram(GLuint p) override { real().linkProgram(p); }
    GLint programParameter(GLuint p, GLenum n) override { return real().programParameter(p, n); }
    std::string programInfoLog(GLuint p) override { return real().programInfoLog(p); }
    GLint uniformLocation(GLuint p, const std::string& n) override { return real().uniformLocation(p, n); }
    GLint attribLocation(GLuint p, const std::string& n) override { return real().attribLocation(p, n); }
    void useProgram(GLuint p) override
    {
        // Every call is noted, also a repeated id and the 0 that unbinds the program.
        useProgramCalls.push_back(p);
        real().useProgram(p);
    }
    void deleteShader(GLuint s) override
    {
        deletedShaders.push_back(s);
        real().deleteShader(s);
    }
    void deleteProgram(GLuint p) override
    {
        deletedPrograms.push_back(p);
        real().deleteProgram(p);
    }
};

} // namespace rodozidi::test
