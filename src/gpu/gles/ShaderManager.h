// The process-wide registry of OpenGL ES programs, each built from a
// property-list description in the bundle and kept under a name. It remembers
// the program it made current so that selecting it again costs no GL call.
//
// Threads: every operation makes GL calls for the context current on the
// calling thread, so it must run on the thread that owns that context (a
// GlesThread's jobs, or the thread that made the context current). The maps
// are guarded, the GL state is not: do not share one context between threads.
#pragma once

#include "gpu/gles/GlFunctions.h"
#include "gpu/gles/Shader.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace rodozidi {

class ShaderManager {
public:
    using ResourceReader = Shader::ResourceReader;

    // The registry of the process: the real driver and the bundle. Created on
    // first use (thread-safe), never destroyed.
    static ShaderManager& sharedManager();

    // A registry of its own, for tests (a counting GL, sources from memory).
    ShaderManager(GlFunctions& gl, ResourceReader reader);
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // createShader:withFile: — builds from the bundle description `file`; a
    // missing or malformed description registers a program-less shader.
    std::shared_ptr<Shader> createShader(const std::string& name, const std::string& file);
    // createShader:withSettings: — builds, then replaces (and deletes) any
    // program registered under the name; the name is registered afterwards
    // even when the build failed.
    std::shared_ptr<Shader> createShader(const std::string& name, const PlistValue& settings);

    std::shared_ptr<Shader> shaderForName(const std::string& name) const;

    // Selects the named shader (none for an unknown name) and makes its
    // program current (program 0 for none or a failed build), unless it is
    // already the active program of this context.
    std::shared_ptr<Shader> useShader(const std::string& name);

    // Drops the name; program 0 is made current first when it was active, and
    // the program is deleted.
    void removeShader(const std::string& name);

    GLuint activeProgram() const;
    std::shared_ptr<Shader> currentShader() const;

private:
    void retire(const std::shared_ptr<Shader>& old);

    GlFunctions& m_gl;
    ResourceReader m_reader;
    mutable std::recursive_mutex m_mutex;
    std::map<std::string, std::shared_ptr<Shader>> m_shaderPrograms;
    GLuint m_activeProgram { 0 };
    // The context in which m_activeProgram was made current: program state is
    // per context, so a selection in another context always issues the call.
    const void* m_activeContext { nullptr };
    std::shared_ptr<Shader> m_currentShader;
    bool m_reportedNoContext { false };
};

} // namespace rodozidi
