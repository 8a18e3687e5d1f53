// The CPU rasterizer behind the Metal-like API. The target is cut into 64x64
// tiles; triangles are binned by their bounding boxes and every tile draws its
// triangles in submission order on one thread, so the bytes written do not
// depend on the number of threads. Pixel centres are sampled with a top-left
// style tie rule on 1/256-pixel fixed-point edges: a pixel on an edge shared by
// two triangles belongs to exactly one of them.
#pragma once

#include "gpu/metal/Library.h"

#include <optional>
#include <vector>

namespace rodozidi::mtl {

class RenderPipelineState;
class Texture;
class WorkerPool;

struct DrawRequest {
    Texture* target { nullptr };
    int level { 0 };
    const RenderPipelineState* pipeline { nullptr };
    StageBindings vertex, fragment;
    CullMode cullMode { CullMode::None };
    Winding winding { Winding::Clockwise };
    uint32_t vertexStart { 0 }, vertexCount { 0 };
    std::optional<PixelBox> scissor; // pixels outside stay as they are
    // Or several disjoint boxes: the draw writes only inside them, each pixel
    // as it would without them; the boxes share one set-up and one binning.
    const std::vector<PixelBox>* scissorBoxes { nullptr };
};

struct DrawStats {
    bool fastFill { false };
    bool fastCopy { false };
    bool alignedRows { false };
    bool stamps { false };
    int triangles { 0 };
};

// pendingClear: a clear colour still owed to the target by the pass; it is
// written first unless the draw overwrites the whole target anyway.
DrawStats rasterize(WorkerPool& pool, bool fastPaths, const DrawRequest& request, const ClearColor* pendingClear);

void fillLevel(WorkerPool& pool, Texture& texture, int level, float4 colour);
// A render pass's clear: fillLevel with the clear colour in float.
void clearLevel(WorkerPool& pool, Texture& texture, int level, const ClearColor& colour);

} // namespace rodozidi::mtl
