/*
 * Registers shaders by name and remembers which program is in use, so that selecting the same one
 * again costs no GL call. createShader reads and parses a description, builds the shader and
 * replaces an older one of that name; useShader then selects it. One mutex guards the registry,
 * and locked methods call each other, so it has to be recursive. The remembered program is right
 * only while programs are selected through this class.
 */
#include "gpu/gles/ShaderManager.h"

#include "platform/Bundle.h"
#include "platform/core/Log.h"

namespace rodozidi {

ShaderManager& ShaderManager::sharedManager()
{
    static ShaderManager manager(GlFunctions::real(),
                                 [](const std::string& file) { return Bundle::contentsOfResource(file, ""); });
    return manager;
}

ShaderManager::ShaderManager(GlFunctions& gl, ResourceReader reader)
    : m_gl(gl)
    , m_reader(std::move(reader))
{
}

std::shared_ptr<Shader> ShaderManager::createShader(const std::string& name, const std::string& file)
{
    const std::optional<std::string> text = m_reader ? m_reader(file) : std::nullopt;
    if (!text) {
        logError("Failed to load shader description: %s (program %s)", file.c_str(), name.c_str());
        // A default PlistValue is a String, not a dict, so this registers a shader without a
        // program and replaces an older one of the same name.
        return createShader(name, PlistValue {});
    }
    PlistResult parsed = parsePropertyList(*text);
    if (!parsed.value || !parsed.value->isDict()) {
        logError("Failed to load shader description: %s (program %s): %s", file.c_str(), name.c_str(),
                parsed.value ? "not a dictionary" : parsed.error.c_str());
        return createShader(name, PlistValue {});
    }
    return createShader(name, *parsed.value);
}

std::shared_ptr<Shader> ShaderManager::createShader(const std::string& name, const PlistValue& settings)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Shader> shader;
    if (settings.isDict())
        shader = std::make_shared<Shader>(m_gl, name, settings, m_reader);
    else
        shader = std::make_shared<Shader>(m_gl, name); // already logged by the caller
    // The new program is built while the old one still exists, so the driver cannot give both the
    // same number and confuse the comparison in useShader.
    if (m_shaderPrograms.count(name))
        removeShader(name);
    m_shaderPrograms[name] = shader;
    return shader;
}

std::shared_ptr<Shader> ShaderManager::shaderForName(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_shaderPrograms.find(name);
    return it == m_shaderPrograms.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> ShaderManager::useShader(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    m_currentShader = shaderForName(name);
    const void* context = m_gl.currentContext();
    if (!context) {
        if (!m_reportedNoContext) {
            // Gives one warning per run of selections without a context; a selection with one
            // rearms it.
            m_reportedNoContext = true;
            logWarning("No OpenGL ES context is current: shader %s not selected", name.c_str());
        }
        return m_currentShader;
    }
    m_reportedNoContext = false;
    const GLuint program = m_currentShader ? m_currentShader->programHandle() : 0;
    // The program in use is a property of each context, so both are compared. Program 5 chosen
    // twice in one context makes one call; choosing it next in another context makes a second.
    if (program != m_activeProgram || context != m_activeContext) {
        m_gl.useProgram(program);
        m_activeProgram = program;
        m_activeContext = context;
    }
    return m_currentShader;
}

void ShaderManager::removeShader(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_shaderPrograms.find(name);
    if (it == m_shaderPrograms.end())
        return;
    // This copy keeps the shader alive after the erase, for retire to use.
    std::shared_ptr<Shader> old = it->second;
    m_shaderPrograms.erase(it);
    retire(old);
}

// Runs with m_mutex held by removeShader.
void ShaderManager::retire(const std::shared_ptr<Shader>& old)
{
    const GLuint program = old->programHandle();
    const void* context = m_gl.currentContext();
    if (program != 0 && program == m_activeProgram) {
        if (context && context == m_activeContext) {
            // GL puts off deleting a program that is in use, so it is unselected first.
            m_gl.useProgram(0);
        } else {
            // Current in another context: the next selection must issue the call.
            m_activeContext = nullptr;
        }
        m_activeProgram = 0;
    }
    if (m_currentShader == old)
        m_currentShader = nullptr;
    if (program != 0 && !context)
        logWarning("No OpenGL ES context is current: program %s (%u) left to the driver", old->name().c_str(), program);
    old->deleteProgram();
}

GLuint ShaderManager::activeProgram() const
{
    std::lock_guard lock(m_mutex);
    return m_activeProgram;
}

std::shared_ptr<Shader> ShaderManager::currentShader() const
{
    std::lock_guard lock(m_mutex);
    return m_currentShader;
}

} // namespace rodozidi
