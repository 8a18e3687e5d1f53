// Byte-exact records that the Metal view writes into its buffers and the
// shader functions read. Little-endian, 32-bit floats and ints; reserved bytes
// are ignored by the shaders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rodozidi {

struct QuadVertex {
    float position[4];  // clip space (x, y, 0, 1)
    float texCoord[2];
    uint8_t reserved[8];
};

struct BrushVertex {
    float position[4];  // clip space (x, y, 0, 1)
    float texCoord[2];  // into the brush texture
    uint8_t reserved0[8];
    float color[4];     // premultiplied
    int32_t modif;      // bit 0 glow, bit 1 eraser
    uint8_t reserved1[12];
};

struct TileVertex {
    float position[4];
    float texCoord[2];  // into the composite
    uint32_t filter;
    float shift;
    float ff;
    uint8_t reserved[12];
};

struct SphereVertex {
    float position[4];  // (x, y, z, 1)
    float texCoord[2];
    uint8_t reserved[8];
};

struct ColorUniforms {
    float color[4];
    int32_t modifier;
    uint8_t reserved[12];
};

struct FilterUniforms {
    uint32_t filter;
    float ff;
    float shift;
    uint8_t emboss;
    uint8_t reserved[3];
    float embosssensivity;
    float embossdepth;
    float embosssource;
    float embossphong;
    float embossx;
    float embossy;
    int32_t mode;       // MetalViewMode
};

struct MarkerParams {
    uint32_t n;
    float rad;
    float ang;          // radians
    uint32_t mir;
    uint8_t faint;
    uint8_t reserved[3];
};

struct SphereUniforms {
    float column0[4];   // (m0, m1, m2, 0)
    float column1[4];   // (m3, m4, m5, 0)
    float column2[4];   // (m6, m7, m8, 0)
    float shiftx;
    float shifty;
    float scale;
    uint8_t reserved[4];
};

struct HypUniforms {
    float map[4];       // disc map (a, b, c, d)
    int32_t family;
    float shiftx;
    float shifty;
    float scale;
};

static_assert(sizeof(QuadVertex) == 32 && offsetof(QuadVertex, texCoord) == 16);
static_assert(sizeof(BrushVertex) == 64 && offsetof(BrushVertex, texCoord) == 16 && offsetof(BrushVertex, color) == 32
    && offsetof(BrushVertex, modif) == 48);
static_assert(sizeof(TileVertex) == 48 && offsetof(TileVertex, filter) == 24 && offsetof(TileVertex, shift) == 28
    && offsetof(TileVertex, ff) == 32);
static_assert(sizeof(SphereVertex) == 32 && offsetof(SphereVertex, texCoord) == 16);
static_assert(sizeof(ColorUniforms) == 32 && offsetof(ColorUniforms, modifier) == 16);
static_assert(sizeof(FilterUniforms) == 44 && offsetof(FilterUniforms, emboss) == 12
    && offsetof(FilterUniforms, embosssensivity) == 16 && offsetof(FilterUniforms, embossy) == 36
    && offsetof(FilterUniforms, mode) == 40);
static_assert(sizeof(MarkerParams) == 20 && offsetof(MarkerParams, mir) == 12 && offsetof(MarkerParams, faint) == 16);
static_assert(sizeof(SphereUniforms) == 64 && offsetof(SphereUniforms, shiftx) == 48 && offsetof(SphereUniforms, scale) == 56);
static_assert(sizeof(HypUniforms) == 32 && offsetof(HypUniforms, family) == 16 && offsetof(HypUniforms, scale) == 28);

} // namespace rodozidi
