// Where the stroke preview stamps: a 512 × 512 back buffer (premultiplied
// RGBA, y up, one unit per pixel) with one brush texture. Two kinds draw
// the same picture: OpenGL ES 1.1 through EGL, and a software stamper for
// machines without it.
#pragma once

#include "pen/PreviewStroke.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class PreviewBackBuffer {
public:
    static constexpr int kSide = 512;

    virtual ~PreviewBackBuffer() = default;
    // "OpenGL ES 1.1" or "software".
    virtual std::string kind() const = 0;

    // Paints the whole back buffer opaque black.
    virtual void clearBack() = 0;
    // Premultiplied RGBA, first row the texture's row 0.
    virtual void setBrushTexture(const QImage& texture) = 0;
    // One batch: point sprites of pointSize at xy, or (with uv) triangles.
    // Blending (ONE, ONE_MINUS_SRC_ALPHA), or (SRC_ALPHA, ONE) with glow;
    // the texture is modulated by the colour.
    virtual void drawStamps(const std::vector<float>& xy, const std::vector<float>& uv, float pointSize,
                            const PreviewStroke::StampColour& colour, bool glow) = 0;
    // The back buffer as a picture, top row first (y = 511 on top).
    virtual QImage picture() const = 0;

    // OpenGL ES 1.1 when EGL offers it, else the software stamper; `why`
    // receives the reason for the fallback.
    static std::unique_ptr<PreviewBackBuffer> create(bool allowGl, std::string* why = nullptr);
    static std::unique_ptr<PreviewBackBuffer> createSoftware();
    // Null (with the reason) when there is no OpenGL ES 1.1.
    static std::unique_ptr<PreviewBackBuffer> createGles1(std::string* why = nullptr);
};

} // namespace rodozidi
