/*
 * Compiles the listed sources, binds the attributes, links the program and looks up its uniforms,
 * all inside the constructor. A failure on the way ends the build with the program handle at 0,
 * and the object remains as a shader without a program. GL calls go through GlFunctions and need a
 * current context. The driver objects are released by deleteProgram, not by destroying the object,
 * so an owner has to call it.
 */
#include "gpu/gles/Shader.h"

#include "platform/core/Log.h"

namespace rodozidi {

namespace {

// First line of a driver log, short enough for one log line.
std::string firstLine(const std::string& text)
{
    // Without a newline, find returns npos and substr keeps the whole text.
    std::string s = text.substr(0, text.find('\n'));
    if (s.size() > 200)
        s.resize(200);
    return s.empty() ? std::string("no driver message") : s;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

Shader::Shader(GlFunctions& gl, std::string name)
    : m_gl(gl)
    , m_name(std::move(name))
{
}

Shader::Shader(GlFunctions& gl, std::string name, const PlistValue& settings, const ResourceReader& reader)
    : m_gl(gl)
    , m_name(std::move(name))
    , m_reader(reader)
{
    const std::vector<std::string> files = settings.stringArray("Files");
    const std::vector<std::string> attributes = settings.stringArray("Attributes");
    const std::vector<std::string> uniforms = settings.stringArray("Uniforms");
    for (const auto& define : settings.stringArray("Defines"))
        m_defines += "#define " + define + " 1\n";

    if (!m_gl.currentContext()) {
        logWarning("No OpenGL ES context is current: program %s not built", m_name.c_str());
        return;
    }
    if (files.empty()) {
        logError("Failed to link program: %s has no shader files", m_name.c_str());
        return;
    }

    m_program = m_gl.createProgram();
    // A stage that does not compile is reported once; linking what is left
    // would only add a second line for the same fault.
    bool compiled = true;
    for (const auto& file : files) {
        GLuint shader = 0;
        // Goes on after a failed stage, so that one run logs every bad file.
        if (compileShader(&shader, file))
            m_shaders.push_back(shader);
        else
            compiled = false;
    }
    for (GLuint shader : m_shaders)
        m_gl.attachShader(m_program, shader);
    GLuint index = 1;
    for (const auto& attribute : attributes) {
        // A binding takes effect only at the next link, so this has to precede linkProgram.
        m_gl.bindAttribLocation(m_program, index, attribute);
        attributeHandles[attribute] = static_cast<GLint>(index);
        ++index;
    }
    if (!compiled) {
        deleteProgram();
        return;
    }
    if (!linkProgram(m_program)) {
        // The log is read before deleteProgram, which frees the program that holds it.
        logError("Failed to link program: %s (%u): %s", m_name.c_str(), m_program,
                firstLine(m_gl.programInfoLog(m_program)).c_str());
        deleteProgram();
        return;
    }
    for (const auto& uniform : uniforms)
        uniformHandles[uniform] = m_gl.uniformLocation(m_program, uniform);
}

GLint Shader::uniformLocation(const std::string& uniform) const
{
    const auto it = uniformHandles.find(uniform);
    return it == uniformHandles.end() ? -1 : it->second;
}

GLint Shader::attributeLocation(const std::string& attribute) const
{
    const auto it = attributeHandles.find(attribute);
    return it == attributeHandles.end() ? -1 : it->second;
}

// Writes out only on success, and the caller then owns the shader. A rejected shader is deleted
// here, so it does not reach m_shaders.
bool Shader::compileShader(GLuint* out, const std::string& file)
{
    GLenum kind = 0;
    if (endsWith(file, ".vsh")) {
        kind = GL_VERTEX_SHADER;
    } else if (endsWith(file, ".fsh")) {
        kind = GL_FRAGMENT_SHADER;
    } else {
        logError("Failed to compile shader: %s: Unknown shader file extension", file.c_str());
        return false;
    }
    const std::optional<std::string> text = m_reader ? m_reader(file) : std::nullopt;
    if (!text) {
        logError("Failed to compile shader: %s: Failed to load shader source", file.c_str());
        return false;
    }
    const GLuint shader = m_gl.createShader(kind);
    m_gl.shaderSource(shader, withDefines(*text));
    m_gl.compileShader(shader);
    if (!m_gl.shaderParameter(shader, GL_COMPILE_STATUS)) {
        logError("Failed to compile shader: %s: %s", file.c_str(), firstLine(m_gl.shaderInfoLog(shader)).c_str());
        m_gl.deleteShader(shader);
        return false;
    }
    *out = shader;
    return true;
}

std::string Shader::withDefines(const std::string& source) const
{
    if (m_defines.empty())
        return source;
    // A #version line must stay the first.
    size_t at = 0;
    if (source.rfind("#version", 0) == 0) {
        const size_t end = source.find('\n');
        at = end == std::string::npos ? source.size() : end + 1;
    }
    std::string out = source.substr(0, at);
    // A source that is only a version line without a newline needs one, or the first define would
    // join that line.
    if (at > 0 && out.back() != '\n')
        out += '\n';
    return out + m_defines + source.substr(at);
}

bool Shader::linkProgram(GLuint program)
{
    m_gl.linkProgram(program);
    return m_gl.programParameter(program, GL_LINK_STATUS) != 0;
}

// Without a current context the names are dropped with no GL calls. Clearing them makes a second
// call do nothing.
void Shader::deleteProgram()
{
    if (m_gl.currentContext()) {
        for (GLuint shader : m_shaders)
            m_gl.deleteShader(shader);
        if (m_program)
            m_gl.deleteProgram(m_program);
    }
    m_shaders.clear();
    m_program = 0;
}

} // namespace rodozidi
