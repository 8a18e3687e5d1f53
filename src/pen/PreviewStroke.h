// The stroke preview's arithmetic: the sample stroke, the preview's brush
// table, the brush texture's size, stamp counts and positions, the stamp
// colour and the rate limit. Plain numbers; the drawing lives in
// pen/preview.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <string>

namespace rodozidi {

namespace PreviewStroke {

inline constexpr int kPointCount = 122;
inline constexpr int kSegmentCount = kPointCount - 1;
inline constexpr double kBackSize = 512; // back buffer, pixels
// Table points are moved by this before drawing.
inline constexpr Point kTableOffset { 310, 70 };
inline constexpr int kMaxStampsPerSegment = 100;
// Requests closer than this to the last performed redraw are dropped:
// (last − t)² < 0.003.
inline constexpr double kRateLimitSquared = 0.003;

// The sample stroke as stored (x, y), in drawing order.
const std::array<Point, kPointCount>& table();
// Table point k as a preview point (table − offset).
Point point(int k);
// A preview point as a back-buffer stamp centre: 2·q + (30, 30), y up.
Point backBufferPoint(Point q);

struct Brush {
    std::string sharp; // drawn with opacity 1 − blur
    std::string soft; // drawn with opacity blur; its size sets the texture's
    float sharpScale { 0.5f }; // d: the sharp image relative to the soft one
    float rotateMix { 0 }; // 1: stamps turn with the segment
    float density { 1 };
    float twist { 0 }; // radians
    bool pointSprite { true }; // only the particle brush draws point sprites
    // The paint engine's opacity correction of the brush.
    float alphaCorrect { 1 };
    // Quads are drawn this much of the point size across (their diagonal),
    // so that a nib shows as wide as the paint engine draws it: the engine
    // stamps at 1.1 / 1.5 of the pen size and lets the nib fill 110 per cent
    // of its texture, the preview's texture holds the nib at 100 per cent.
    float quadScale { 1 };
    // The paint engine's samples per stamp length: it stamps at most once
    // per sample, so sparse samples space its stamps.
    float engineSamples { 1 };
};
// Brush 0 and any number without a row draw the particle.
Brush brush(int brushNumber);

// mysize: pen size over the pattern scale, at least 0.02.
float brushScale(float penSize, double rodozidiScale);

struct TextureSize {
    int width { 0 }, height { 0 }; // K × L
    int factor { 1 }; // c
    int pointSize() const { return width / 2; } // mypointsize
};
// Twice the soft image, halved once for each of 1/2 … 1/32 that mysize is below.
TextureSize textureSize(int softWidth, int softHeight, float mysize);

// Stamps of one segment: ceil(length / (3·mysize)), at least 1, times the
// density (truncated), at most 100.
int stampCount(Point a, Point b, float mysize, float density);

// The stamp angle of a quad for a segment of direction phi.
double stampAngle(double phi, const Brush& b);

// The six vertices (two triangles) of a stamp quad: a square whose diagonal
// is pointSize, its (0,0) corner towards theta; texture coordinates beside.
struct QuadVertex {
    float x, y, u, v;
};
std::array<QuadVertex, 6> stampQuad(float x, float y, float pointSize, double theta, double sign = 1);

// How the paint engine stamps this pen on a live stroke: the opacity of one
// stamp and the distance between stamps, in drawing units.
struct EngineStamp {
    float alpha { 1 };
    float spacing { 1 };
};
EngineStamp engineStamp(float penAlpha, float penSize, double rodozidiScale, const Brush& brush);
// The opacity of one preview stamp, `distance` units from the next, so that
// overlapping stamps build up as the engine's do at its spacing.
float previewStampAlpha(const EngineStamp& engine, float distance);

// The drawing colour, premultiplied: black becomes grey 0.1; glow lifts the
// opacity to 1 − (1 − a)·0.87.
struct StampColour {
    float r, g, b, a;
};
StampColour stampColour(double r, double g, double b, float alpha, bool glow);

bool rateLimited(double lastRedraw, double now);

} // namespace PreviewStroke

} // namespace rodozidi
