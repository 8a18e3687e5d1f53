// The application's shader functions, registered by name in the default
// library of the Metal-like API.
//
// What each computes (colours premultiplied; s is the source, d the
// attachment's current colour):
// - "vertex_brush": a BrushVertex (buffer 0) to its position; passes the
//   texture coordinate and, flat, the colour and modifier bits.
// - "fragment_brush": s = vertex colour * brush texel (texture 0, sampler 0;
//   the brush image's R, G, B, A bytes sit in a BGRA texture, so red and blue
//   are exchanged back first). Eraser bit set: d * (1 - s) per channel, also
//   when glow is set; glow bit: d + s * s.a; neither: s + d * (1 - s.a).
// - "vertex_tile": a QuadVertex (buffer 0) to its position and texture coordinate.
// - "fragment_clear": the ColorUniforms colour of fragment buffer 0.
// - "fragment_tile": the texel of texture 0 at the texture coordinate.
// - "fragment_compose": layers in textures 0 to 3 stacked by premultiplied
//   source-over, texture 3 at the bottom, then 2, 1 and 0.
// - "fragment_compose_transp": layers 2, 1 and 0 over a transparent
//   background; the background layer 3 (colour and annotations) is left out.
#pragma once

namespace rodozidi::mtl {
class Library;
}

namespace rodozidi {

void addDefaultShaderFunctions(mtl::Library& library);
void addLayerShaderFunctions(mtl::Library& library);

} // namespace rodozidi
