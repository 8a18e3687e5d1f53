// Makes the engine that startMode asks for.
#pragma once

#include "paint/render/PaintViewEngine.h"

#include <memory>

namespace rodozidi {

// The engine of startMode (1 Metal-like, 2 OpenGL ES, 0 or absent: OpenGL ES
// only on a legacy device), set up. When OpenGL ES cannot start, a line says
// why and the Metal-like engine is used.
std::unique_ptr<PaintViewEngine> makePaintView(int startMode, bool legacyDevice, PaintViewOptions options = {});

} // namespace rodozidi
