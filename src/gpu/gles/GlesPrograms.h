// The programs of the OpenGL ES engine, registered with the shader registry
// at the engine's set-up, by name and description file. FilterShaderFlat is
// FilterShader without its relief, for the screen and tiles when the relief
// is off, and FilterShaderSquare the same with only a square lattice's relief.
#pragma once

#include "gpu/gles/ShaderManager.h"

#include <array>

namespace rodozidi {

struct GlesProgramDescription {
    const char* name;
    const char* file;
};

inline constexpr std::array<GlesProgramDescription, 9> kGlesEnginePrograms { {
    { "PlainShader", "PaintShader.plist" },
    { "FilterShader", "FilterShader.plist" },
    { "FilterShaderFlat", "FilterShaderFlat.plist" },
    { "FilterShaderSquare", "FilterShaderSquare.plist" },
    { "DotShader", "DotShader.plist" },
    { "BrushShader", "BrushShader.plist" },
    { "MapShaderHyp", "MapShaderHyp.plist" },
    { "MapShader", "MapShader.plist" },
    { "CoronaShader", "CoronaShader.plist" },
} };

// Registers them all (with the context current); answers whether every one
// linked. A failure is logged by the registry, one line per program.
inline bool registerEnginePrograms(ShaderManager& manager)
{
    bool all = true;
    for (const auto& p : kGlesEnginePrograms)
        all = manager.createShader(p.name, std::string(p.file))->programHandle() != 0 && all;
    return all;
}

} // namespace rodozidi
