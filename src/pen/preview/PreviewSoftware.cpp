// The software stamper: the triangles and point sprites of OpenGL ES 1.1,
// rasterised at pixel centres, with bilinear repeating texture reads and
// 8-bit blending, so its picture matches the GL one.
#include "pen/preview/PreviewBackBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace rodozidi {

namespace {

// One texture pixel as floats from 0 to 1, its colour already multiplied by its alpha.
struct Texel {
    float r, g, b, a;
};

class SoftwareBackBuffer final : public PreviewBackBuffer {
public:
    // Starts with all bytes 0, which is transparent; only clearBack() makes the ground opaque.
    SoftwareBackBuffer() : m_pixels(static_cast<std::size_t>(kSide) * kSide * 4, 0) {}

    std::string kind() const override { return "software"; }

    void clearBack() override
    {
        for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
            m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 0;
            m_pixels[i + 3] = 255;
        }
    }

    // Unpacks the bytes once here, as sample() reads four texels for each pixel stamped. A null
    // image has width and height 0 and leaves the texture empty, which turns drawStamps() into a
    // no-op.
    void setBrushTexture(const QImage& texture) override
    {
        const QImage t = texture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        m_texW = t.width();
        m_texH = t.height();
        m_texture.assign(static_cast<std::size_t>(m_texW) * m_texH, Texel { 0, 0, 0, 0 });
        for (int y = 0; y < m_texH; ++y) {
            const uchar* row = t.constScanLine(y);
            for (int x = 0; x < m_texW; ++x) {
                const uchar* p = row + x * 4;
                m_texture[static_cast<std::size_t>(y) * m_texW + x] = { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f,
                                                                         p[3] / 255.0f };
            }
        }
    }

    void drawStamps(const std::vector<float>& xy, const std::vector<float>& uv, float pointSize,
                    const PreviewStroke::StampColour& colour, bool glow) override
    {
        // Also keeps sample() from taking a remainder by a width or height of 0.
        if (m_texture.empty())
            return;
        if (uv.empty()) {
            for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
                sprite(xy[i], xy[i + 1], pointSize, colour, glow);
            return;
        }
        // Six floats are the three corners of a triangle; an incomplete one at the end is dropped.
        // Triangles are blended in the order given, which matters where they overlap.
        for (std::size_t i = 0; i + 5 < xy.size() && i + 5 < uv.size(); i += 6)
            triangle(&xy[i], &uv[i], colour, glow);
    }

    QImage picture() const override
    {
        QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < kSide; ++y)
            std::copy_n(&m_pixels[static_cast<std::size_t>(kSide - 1 - y) * kSide * 4], kSide * 4, image.scanLine(y));
        return image;
    }

private:
    // Blends the four texels around the point by distance. With a width of 4 and u = 0, x is -0.5,
    // so fx is -1 and ax 0.5: the result is half texel 3, reached by wrapping round, and half
    // texel 0.
    Texel sample(float u, float v) const
    {
        // GL_LINEAR with GL_REPEAT, texel centres at half-integers.
        const float x = u * m_texW - 0.5f, y = v * m_texH - 0.5f;
        const float fx = std::floor(x), fy = std::floor(y);
        const float ax = x - fx, ay = y - fy;
        auto at = [this](int tx, int ty) {
            // The remainder of a negative number is negative or zero in C++, hence the added
            // width: for -1 and a width of 4 it gives (-1 + 4) % 4 = 3.
            tx = ((tx % m_texW) + m_texW) % m_texW;
            ty = ((ty % m_texH) + m_texH) % m_texH;
            return m_texture[static_cast<std::size_t>(ty) * m_texW + tx];
        };
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        Texel t00, t10, t01, t11;
        // The usual case, with all four texels inside the texture, reads them straight from memory
        // and spares the remainders. Both branches give the same texels.
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < m_texW && y0 + 1 < m_texH) {
            const Texel* row = &m_texture[static_cast<std::size_t>(y0) * m_texW + x0];
            t00 = row[0];
            t10 = row[1];
            t01 = row[m_texW];
            t11 = row[m_texW + 1];
        } else {
            t00 = at(x0, y0);
            t10 = at(x0 + 1, y0);
            t01 = at(x0, y0 + 1);
            t11 = at(x0 + 1, y0 + 1);
        }
        auto mix = [&](float Texel::*c) {
            const float top = t00.*c * (1 - ax) + t10.*c * ax;
            const float bottom = t01.*c * (1 - ax) + t11.*c * ax;
            return top * (1 - ay) + bottom * ay;
        };
        return { mix(&Texel::r), mix(&Texel::g), mix(&Texel::b), mix(&Texel::a) };
    }

    // Rounds to the nearest byte and holds sums above 1 at 255, as glow stamps can exceed it: 0.5
    // becomes 127.5 + 0.5 = 128.
    static std::uint8_t unorm(float v)
    {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    void blend(int x, int y, const Texel& t, const PreviewStroke::StampColour& c, bool glow)
    {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide)
            return;
        const float sr = t.r * c.r, sg = t.g * c.g, sb = t.b * c.b, sa = t.a * c.a;
        // Nothing that would change a byte (the clear margins of the brush).
        if (sa < 1.0f / 1024 && sr < 1.0f / 1024 && sg < 1.0f / 1024 && sb < 1.0f / 1024)
            return;
        // The bytes are read, blended and rounded again for each stamp, as in an 8-bit
        // framebuffer. The sources skipped above would move a byte by less than 255 / 1024, about
        // a quarter of a step, which rounding would undo.
        std::uint8_t* d = &m_pixels[(static_cast<std::size_t>(y) * kSide + x) * 4];
        const float dr = d[0] / 255.0f, dg = d[1] / 255.0f, db = d[2] / 255.0f, da = d[3] / 255.0f;
        if (glow) {
            d[0] = unorm(sr * sa + dr);
            d[1] = unorm(sg * sa + dg);
            d[2] = unorm(sb * sa + db);
            d[3] = unorm(sa * sa + da);
        } else {
            d[0] = unorm(sr + dr * (1 - sa));
            d[1] = unorm(sg + dg * (1 - sa));
            d[2] = unorm(sb + db * (1 - sa));
            d[3] = unorm(sa + da * (1 - sa));
        }
    }

    // Covers the pixels whose centres lie in the square, with the left and lower edges included
    // and the right and upper ones not. For cx = 10 and size 4 the columns are 8 to 11, and the
    // first has u = (8.5 - 8) / 4 = 0.125. A size of 0 gives an empty range, so the division by it
    // is never reached.
    void sprite(float cx, float cy, float size, const PreviewStroke::StampColour& c, bool glow)
    {
        const float half = size / 2;
        const int x0 = static_cast<int>(std::ceil(cx - half - 0.5f)), x1 = static_cast<int>(std::ceil(cx + half - 0.5f));
        const int y0 = static_cast<int>(std::ceil(cy - half - 0.5f)), y1 = static_cast<int>(std::ceil(cy + half - 0.5f));
        for (int y = std::max(y0, 0); y < std::min(y1, kSide); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kSide); ++x) {
                // The sprite's texture origin is its top left corner.
                const float u = (x + 0.5f - (cx - half)) / size;
                // Measured downwards from the top edge, because y points up here while the
                // texture's row 0 belongs at the top of the sprite.
                const float v = ((cy + half) - (y + 0.5f)) / size;
                blend(x, y, sample(u, v), c, glow);
            }
    }

    void triangle(const float* xy, const float* uv, const PreviewStroke::StampColour& c, bool glow)
    {
        const float x0 = xy[0], y0 = xy[1], x1 = xy[2], y1 = xy[3], x2 = xy[4], y2 = xy[5];
        // Twice the area, with a sign that depends on the winding. The weights below are divided
        // by it, so the signs cancel and both windings are drawn; 0 means the corners lie on one
        // line.
        const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (area == 0)
            return;
        // The box around the triangle, cut to the buffer, only limits the search; the weights
        // decide what is inside.
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({ x0, x1, x2 }))));
        const int maxX = std::min(kSide - 1, static_cast<int>(std::ceil(std::max({ x0, x1, x2 }))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({ y0, y1, y2 }))));
        const int maxY = std::min(kSide - 1, static_cast<int>(std::ceil(std::max({ y0, y1, y2 }))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the share of the area opposite its corner. For the corners (0,
                // 0), (4, 0), (0, 4) and the centre (0.5, 0.5) they are 12 / 16 = 0.75, 2 / 16 =
                // 0.125 and the remaining 0.125. A negative one puts the centre outside.
                const float w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
                const float w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                const float u = w0 * uv[0] + w1 * uv[2] + w2 * uv[4];
                const float v = w0 * uv[1] + w1 * uv[3] + w2 * uv[5];
                blend(x, y, sample(u, v), c, glow);
            }
    }

    // Row y starts at byte y * 512 * 4, so stamps need no flip and picture() turns the rows over.
    std::vector<std::uint8_t> m_pixels; // rows bottom first
    std::vector<Texel> m_texture;
    int m_texW { 0 }, m_texH { 0 };
};

} // namespace

std::unique_ptr<PreviewBackBuffer> PreviewBackBuffer::createSoftware()
{
    return std::make_unique<SoftwareBackBuffer>();
}

// `why` is written only when OpenGL ES was allowed and failed; it stays as it was if `allowGl` is
// false. The result is never null, since the software stamper needs nothing but memory.
std::unique_ptr<PreviewBackBuffer> PreviewBackBuffer::create(bool allowGl, std::string* why)
{
    if (allowGl)
        if (auto gl = createGles1(why))
            return gl;
    return createSoftware();
}

} // namespace rodozidi
