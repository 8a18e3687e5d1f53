// Describes the one colour attachment of a render pass: the target texture and
// level, what happens to its content at the start (Load keeps it, Clear fills
// the clear colour, DontCare leaves whatever is there) and at the end.
#pragma once

#include "gpu/metal/MetalTypes.h"

#include <array>
#include <memory>

namespace rodozidi::mtl {

class Texture;

struct RenderPassColorAttachmentDescriptor {
    std::shared_ptr<Texture> texture;
    int level { 0 };
    LoadAction loadAction { LoadAction::DontCare };
    StoreAction storeAction { StoreAction::Store };
    ClearColor clearColor { 0, 0, 0, 1 };
};

struct RenderPassDescriptor {
    std::array<RenderPassColorAttachmentDescriptor, 1> colorAttachments {};
};

} // namespace rodozidi::mtl
