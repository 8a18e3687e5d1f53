// Render pipeline states: a named vertex and fragment function and the pixel
// format of colour attachment 0. There is no fixed-function blending.
#pragma once

#include "gpu/metal/Library.h"

#include <memory>
#include <string>

namespace rodozidi::mtl {

struct RenderPipelineColorAttachmentDescriptor {
    PixelFormat pixelFormat { PixelFormat::Invalid };
};

struct RenderPipelineDescriptor {
    std::shared_ptr<Function> vertexFunction;
    std::shared_ptr<Function> fragmentFunction;
    std::array<RenderPipelineColorAttachmentDescriptor, 1> colorAttachments {};
    std::string label;
};

// The functions a draw with a pipeline state calls. The span and row forms
// are chosen once, when the state is made: the eight-lane ones where the
// processor has them (wide::enabled()), else the one-pixel ones.
struct DrawFunctions {
    VertexFunction vertex { nullptr };
    VertexBatchFunction vertexBatch { nullptr };
    FragmentFunction fragment { nullptr };
    ConstantColorFunction constantColor { nullptr };
    AlignedRowFunction alignedRow { nullptr };
    FragmentSpanFunction span { nullptr };
    StampShaderFunction stamps { nullptr };
    bool lanes8 { false };

    static DrawFunctions choose(const VertexFunctionInfo& v, const FragmentFunctionInfo& f, bool lanes8);
};

class RenderPipelineState {
public:
    RenderPipelineState(const VertexFunctionInfo& v, const FragmentFunctionInfo& f, PixelFormat format,
        std::string vertexName, std::string fragmentName, std::string label);

    const VertexFunctionInfo& vertex() const { return m_vertex; }
    const FragmentFunctionInfo& fragment() const { return m_fragment; }
    const DrawFunctions& functions() const { return m_functions; }
    PixelFormat colorPixelFormat() const { return m_format; }
    const std::string& vertexFunctionName() const { return m_vertexName; }
    const std::string& fragmentFunctionName() const { return m_fragmentName; }
    const std::string& label() const { return m_label; }

private:
    VertexFunctionInfo m_vertex;
    FragmentFunctionInfo m_fragment;
    DrawFunctions m_functions;
    PixelFormat m_format;
    std::string m_vertexName, m_fragmentName, m_label;
};

} // namespace rodozidi::mtl
