/*
 * Flattens the vertex and fragment function infos into one table of pointers while a pipeline
 * state is constructed, testing the processor's lanes there.
 */
#include "gpu/metal/RenderPipelineState.h"

#include "gpu/metal/Lanes8.h"

namespace rodozidi::mtl {

DrawFunctions DrawFunctions::choose(const VertexFunctionInfo& v, const FragmentFunctionInfo& f, bool lanes8)
{
    DrawFunctions d;
    d.vertex = v.function;
    d.vertexBatch = v.batch;
    d.fragment = f.function;
    d.constantColor = f.constantColor;
    // lanes8 alone is not enough: a function without an eight-lane form keeps its one-pixel form,
    // chosen separately for rows and spans.
    d.alignedRow = lanes8 && f.alignedRow8 ? f.alignedRow8 : f.alignedRow;
    d.span = lanes8 && f.span8 ? f.span8 : f.span;
    d.stamps = f.stamps;
    // Kept as passed even if both forms above fell back, since a stamps function such as
    // brushStamps takes the flag as an argument.
    d.lanes8 = lanes8;
    return d;
}

RenderPipelineState::RenderPipelineState(const VertexFunctionInfo& v, const FragmentFunctionInfo& f, PixelFormat format,
    std::string vertexName, std::string fragmentName, std::string label)
    : m_vertex(v), m_fragment(f), m_functions(DrawFunctions::choose(v, f, wide::enabled())), m_format(format)
    , m_vertexName(std::move(vertexName)), m_fragmentName(std::move(fragmentName)), m_label(std::move(label))
{
}

} // namespace rodozidi::mtl
