// One OpenGL ES 2.0 program built from a property-list description:
// "Files" (sources, ".vsh" vertex, ".fsh" fragment, in order), "Attributes"
// (bound to locations 1, 2, 3, ... before linking; 0 is never bound) and
// "Uniforms" (looked up after linking), and optional "Defines" (names defined
// as 1 in every stage: variants of one source). A failed build leaves programHandle 0
// after one log line; such a program never draws.
#pragma once

#include "gpu/gles/GlFunctions.h"
#include "gpu/gles/PropertyList.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

class Shader {
public:
    // Text of a bundle file by its name (with extension), or nullopt.
    using ResourceReader = std::function<std::optional<std::string>(const std::string& file)>;

    // initWithShaderSettings: the current context must be the one (or in the
    // share group of the one) that will draw with the program.
    Shader(GlFunctions& gl, std::string name, const PlistValue& settings, const ResourceReader& reader);
    // A shader for a description that could not be read: no program.
    Shader(GlFunctions& gl, std::string name);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    GLuint programHandle() const { return m_program; }
    const std::string& name() const { return m_name; }

    // Location of a listed uniform as the driver reports it (-1 when the
    // linked program does not use it); -1 for a name that is not listed, since
    // 0 is a real location.
    GLint uniformLocation(const std::string& uniform) const;
    // Bound location of a listed attribute, -1 for an unlisted name.
    GLint attributeLocation(const std::string& attribute) const;

    // name -> bound location (1, 2, 3, ...)
    std::map<std::string, GLint> attributeHandles;
    // name -> location reported after linking
    std::map<std::string, GLint> uniformHandles;

    // compileShader:file: — the shader's name through `out`; false after one
    // log line naming the file.
    bool compileShader(GLuint* out, const std::string& file);
    // linkProgram: — whether the link status is true.
    bool linkProgram(GLuint program);

    // Deletes the program and its shaders from the GL; programHandle becomes 0
    // so that anyone still holding this shader draws nothing with a name the
    // driver may hand out again. Needs the context current.
    void deleteProgram();

private:
    // The stages' source with the description's "Defines" (each defined as 1).
    std::string withDefines(const std::string& source) const;

    GlFunctions& m_gl;
    std::string m_name;
    ResourceReader m_reader;
    std::string m_defines;
    GLuint m_program { 0 };
    std::vector<GLuint> m_shaders;
};

} // namespace rodozidi
