/*
 * Turns framebuffer contents into GlesPicture objects: screen pictures, thumbnails, and tiles for
 * export. The screen functions save the sphere's scale and the global transform, draw for the
 * read-back, read a region through readScreen and put both values back. The tile functions read
 * the layers' own framebuffers instead and pass the bytes to static functions that work on memory
 * alone. Both routes meet in readClipped, which needs a current context and leaves the framebuffer
 * bound, so its callers unbind it.
 */
#include "gpu/gles/GlesReadBack.h"

#include "gpu/ScreenLayout.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodozidi {

namespace {

// In this state the projection draws nothing and the framebuffer holds the plane view, so regions
// have to be those of the plane. The type and disc tests match the ones in
// GlesProjection::reportEgg.
bool eggInPlace(const GlesViewState& state)
{
    return state.showSphere && !state.showHyperbolic && state.sphereType == 4;
}

// Bilinear sample of an RGBA picture at a continuous position (pixel centres
// at half-integers), clamped to the edge.
void sampleBilinear(const GlesPicture& src, double x, double y, uint8_t out[4])
{
    // Moving by half a pixel puts pixel centres on whole numbers. For x = 2.25, fx is 1.75, so
    // pixel 1 weighs 0.25 and pixel 2 weighs 0.75. The source must be at least one pixel wide and
    // high, as std::clamp needs ordered bounds.
    const double fx = x - 0.5, fy = y - 0.5;
    const double x0f = std::floor(fx), y0f = std::floor(fy);
    const double ax = fx - x0f, ay = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    auto clampX = [&](int v) { return std::clamp(v, 0, src.width - 1); };
    auto clampY = [&](int v) { return std::clamp(v, 0, src.height - 1); };
    const uint8_t* p00 = src.at(clampX(x0), clampY(y0));
    const uint8_t* p10 = src.at(clampX(x0 + 1), clampY(y0));
    const uint8_t* p01 = src.at(clampX(x0), clampY(y0 + 1));
    const uint8_t* p11 = src.at(clampX(x0 + 1), clampY(y0 + 1));
    for (int c = 0; c < 4; ++c) {
        const double top = p00[c] * (1 - ax) + p10[c] * ax;
        const double bottom = p01[c] * (1 - ax) + p11[c] * ax;
        out[c] = static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
    }
}

} // namespace

GlesReadBack::GlesReadBack(GlesScreen& screen, GlesScreenLayout& layout, GlesProjection& projection,
                           GlesViewState& state, SphereView& sphere)
    : m_screen(screen)
    , m_layout(layout)
    , m_projection(projection)
    , m_state(state)
    , m_sphere(sphere)
{
}

bool GlesReadBack::ready()
{
    const auto& ctx = m_screen.context();
    return ctx && ctx->makeCurrent();
}

// ------------------------------------------------------------------ regions

GlesReadRegion GlesReadBack::pictureRegion(const GlesViewState& state, int W, int H)
{
    if (state.showSphere && !eggInPlace(state))
        return { 0, 0, H, H };
    return { 0, 0, W, H };
}

// Off phones the quarter sizes match the 0.25 that glToUIImageThumb puts into the transform: 2048
// x 1536 gives 512 x 384. On phones the side is rounded down to an even number, so H = 1334 gives
// 666.
GlesReadRegion GlesReadBack::thumbRegion(const GlesViewState& state, int W, int H)
{
    if (state.iPhone)
        return { 0, 100, 2 * (H / 4), 2 * (H / 4) };
    return { 0, 0, W / 4, H / 4 };
}

GlesReadRegion GlesReadBack::sphereRegion(const GlesViewState& state, int W, int H)
{
    if (state.iPhone) {
        // A square as wide as the screen. W = 640 gives rows 320 to 959, whose middle is the
        // ball's centre for a shifty of -64: 320 points at factor 2. With iPhone5 it starts at 496
        // and ends exactly at row 1136.
        GlesReadRegion r { 0, W - W / 2, W, W };
        if (state.iPhone5)
            r.y += 176;
        return r;
    }
    return { 0, 0, H, H };
}

GlesReadRegion GlesReadBack::thumbSphereRegion(const GlesViewState& state, int W, int H)
{
    if (state.iPhone)
        return sphereRegion(state, W, H);
    // A centred square of a quarter of the height: H = 1536 gives a side of 384 starting at 576 in
    // both directions.
    const int side = H / 4;
    const int origin = H / 2 - side / 2;
    return { origin, origin, side, side };
}


// One tile-size rule for both engines: positive, clamped, never degenerate.
void GlesReadBack::tileSize(const GlesViewState& state, double resolution, int& w, int& h)
{
    const auto s = layout::exportTileSize(state.exporttype, state.bas1, state.bas2, resolution, state.rosetteMode);
    w = s.width;
    h = s.height;
}

// Differs from tileSize in that the expansion factor also enters the size.
void GlesReadBack::layerTileSize(const GlesViewState& state, double resolution, int& w, int& h)
{
    const auto s = layout::exportLayerTileSize(state.exporttype, state.bas1, state.bas2, resolution,
                                               state.rosetteMode, state.expand);
    w = s.width;
    h = s.height;
}

// The result has r.w * r.h pixels, bottom row first, whatever part of the region lies inside the
// framebuffer; pixels outside stay zero, alpha included. An empty region gives an empty vector, so
// callers must not index it.
std::vector<uint8_t> GlesReadBack::readClipped(GLuint framebuffer, int fbWidth, int fbHeight, const GlesReadRegion& r)
{
    if (r.w <= 0 || r.h <= 0)
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4, 0);
    // Only the part inside the framebuffer is read: the rest would be
    // undefined memory.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, fbWidth), y1 = std::min(r.y + r.h, fbHeight);
    if (x0 >= x1 || y0 >= y1)
        return out;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // RGBA rows are multiples of four bytes, so this alignment adds no padding and rows lie back
    // to back.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // When no column is cut, the rows read are as long as those of the result and can go straight
    // into it, after the rows missing below.
    if (x0 == r.x && x1 == r.x + r.w) {
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                     out.data() + static_cast<size_t>(y0 - r.y) * static_cast<size_t>(r.w) * 4);
        return out;
    }
    std::vector<uint8_t> part(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    const size_t partRow = static_cast<size_t>(x1 - x0) * 4;
    // Cut rows are shorter than the result's and must be placed one by one. For r.x = -10, r.w =
    // 100 and a framebuffer 200 wide, 90 pixels are read and copied from column 10 on.
    for (int row = y0; row < y1; ++row)
        std::memcpy(out.data() + (static_cast<size_t>(row - r.y) * static_cast<size_t>(r.w) + static_cast<size_t>(x0 - r.x)) * 4,
                    part.data() + static_cast<size_t>(row - y0) * partRow, partRow);
    return out;
}

// ------------------------------------------------------------------ screen read-backs

GlesPicture GlesReadBack::readScreen(const GlesReadRegion& r)
{
    GlesPicture pic;
    if (!ready() || r.w <= 0 || r.h <= 0)
        return pic;
    // The size is asked of the renderbuffer itself, so clipping follows the storage that is really
    // there.
    glBindRenderbuffer(GL_RENDERBUFFER, m_screen.viewRenderbuffer);
    GLint W = 0, H = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &W);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &H);
    std::vector<uint8_t> bytes = readClipped(m_screen.viewFramebuffer, W, H, r);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An image context of floor(w / s) x floor(h / s) points at scale s.
    const double s = m_screen.contentScaleFactor();
    // A region 667 pixels wide at scale 2 holds 333 whole points and becomes 666 pixels. The small
    // addend keeps a product that lands just under a whole number from losing a pixel.
    const int pw = static_cast<int>(std::floor(std::floor(r.w / s) * s + 1e-9));
    const int ph = static_cast<int>(std::floor(std::floor(r.h / s) * s + 1e-9));
    pic.width = std::min(pw, r.w);
    pic.height = std::min(ph, r.h);
    pic.scale = s;
    pic.pixels.resize(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    // Source rows are r.w pixels long and target rows pic.width, so one copy of the whole block
    // would skew the picture. The trimmed pixels are the last columns and the last rows read.
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(pic.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(pic.width) * 4,
                    bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w) * 4,
                    static_cast<size_t>(pic.width) * 4);
    return pic;
}

GlesPicture GlesReadBack::glToUIImage()
{
    const double savedScale = m_sphere.sphereScale;
    const AffineTransform savedTrafo = m_state.globalTrafo;
    m_layout.relayout([this] { return m_projection.drawFrameMesh(true); });
    // Off phones the on-screen square sits 33 points to the left, while pictureRegion starts at
    // column 0. The frame is therefore drawn again with the read-back placement, after a clear
    // because the opaque disc pass does not clear by itself.
    if (m_state.showSphere && !eggInPlace(m_state) && ready()) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_screen.viewFramebuffer);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        m_projection.drawFrameMesh(false);
    }
    const GlesPicture pic = readScreen(pictureRegion(m_state, m_screen.backingWidth, m_screen.backingHeight));
    m_sphere.sphereScale = savedScale;
    m_state.globalTrafo = savedTrafo;
    return pic;
}

GlesPicture GlesReadBack::glToUIImageThumb()
{
    const double savedScale = m_sphere.sphereScale;
    const AffineTransform savedTrafo = m_state.globalTrafo;
    const double k = m_state.iPhone ? 1.0 : 0.25;
    // The plane is laid out at a quarter of its size so that it fits the quarter region that is
    // read; phones keep the full size.
    m_state.globalTrafo = savedTrafo.concat(AffineTransform::makeScale(k, k));
    m_layout.weakRelayout();
    if (m_state.showHyperbolic) {
        logDebug("CREATE HYP THMB\n");
        m_projection.drawFrameMeshHyp(false);
    }
    const GlesPicture pic = readScreen(thumbRegion(m_state, m_screen.backingWidth, m_screen.backingHeight));
    m_sphere.sphereScale = savedScale;
    m_state.globalTrafo = savedTrafo;
    // The first weakRelayout ran with the reduced transform, so the restored one has to be laid
    // out again.
    m_layout.weakRelayout();
    return pic;
}

GlesPicture GlesReadBack::glToUIImageSphere(bool transparent)
{
    const double savedScale = m_sphere.sphereScale;
    const AffineTransform savedTrafo = m_state.globalTrafo;
    m_sphere.sphereScale = 0.85;
    GlesReadRegion region = sphereRegion(m_state, m_screen.backingWidth, m_screen.backingHeight);
    // The region has to follow the draw's answer: for the egg nothing was drawn, and the plane
    // view's region is read instead.
    if (!m_projection.drawFrameMesh(false, transparent))
        region = pictureRegion(m_state, m_screen.backingWidth, m_screen.backingHeight);
    const GlesPicture pic = readScreen(region);
    m_sphere.sphereScale = savedScale;
    m_state.globalTrafo = savedTrafo;
    return pic;
}

GlesPicture GlesReadBack::glToUIImageThumbSphere()
{
    const double savedScale = m_sphere.sphereScale;
    const AffineTransform savedTrafo = m_state.globalTrafo;
    // Off phones the ball shrinks to 0.2 so that it fits the quarter-height square of
    // thumbSphereRegion; phones read the same square as the full sphere picture.
    m_sphere.sphereScale = m_state.iPhone ? 0.85 : 0.2;
    GlesReadRegion region = thumbSphereRegion(m_state, m_screen.backingWidth, m_screen.backingHeight);
    if (!m_projection.drawFrameMesh(false))
        region = thumbRegion(m_state, m_screen.backingWidth, m_screen.backingHeight);
    const GlesPicture pic = readScreen(region);
    m_sphere.sphereScale = savedScale;
    m_state.globalTrafo = savedTrafo;
    return pic;
}

// ------------------------------------------------------------------ tiles

GlesPicture GlesReadBack::assembleTile(const std::vector<uint8_t>& bytes, int w, int h, const GlesViewState& state,
                                       double resolution)
{
    GlesPicture src;
    src.width = w;
    src.height = h;
    src.pixels = bytes;
    // src.at is used below with positions up to w and h, so the buffer is brought to exactly that
    // size.
    src.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // The read is taken without alpha: the tile is opaque.
    for (size_t i = 3; i < src.pixels.size(); i += 4)
        src.pixels[i] = 255;

    GlesPicture out;
    out.width = w;
    out.height = h;
    out.opaque = true;
    out.pixels.assign(src.pixels.size(), 0);
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    // An expansion of 4 gives 0.5, so a copy covers half the width and height; with 2, or in
    // rosette mode, pixels keep their size.
    const double k = state.rosetteMode ? 1.0 : 2.0 / state.expand;

    // Copies in drawing order as offsets of the framebuffer's rows and
    // columns: the main one, then for the hexagonal tile the six lattice
    // translates, which fill the rows the framebuffer does not have.
    std::vector<Point> offsets { { 0, 0 } };
    if (state.exporttype == 2) {
        const Point b1 = state.bas1 * (resolution * 2), b2 = state.bas2 * (resolution * 2);
        const Point origins[6] = { { -b1.x, -b1.y }, { -b2.x, -b2.y }, { -b1.x - b2.x, -b1.y - b2.y },
                                   { b1.x, -b1.y }, { b2.x, -b2.y }, { b1.x + b2.x, -b1.y - b2.y } };
        for (const Point& o : origins)
            offsets.push_back({ k * o.x, -k * o.y });
    }
    uint8_t px[4];
    for (const Point& off : offsets) {
        // With whole offsets and no scaling, source positions fall on pixel centres and the pixels
        // are copied unchanged; otherwise they are interpolated.
        const bool whole = off.x == std::floor(off.x) && off.y == std::floor(off.y) && k == 1.0;
        for (int y = 0; y < h; ++y) {
            const double sy = (y + 0.5 - off.y) / k;
            if (sy < 0 || sy >= h)
                continue;
            for (int x = 0; x < w; ++x) {
                const double sx = (x + 0.5 - off.x) / k;
                if (sx < 0 || sx >= w)
                    continue;
                uint8_t* d = out.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                if (whole) {
                    std::memcpy(d, src.at(static_cast<int>(sx), static_cast<int>(sy)), 4);
                } else {
                    sampleBilinear(src, sx, sy, px);
                    std::memcpy(d, px, 4);
                }
            }
        }
    }
    return out;
}

// Cuts a new rectangle out of the plane covered by copies of the tile, turned by 45 degrees. The
// factor c2 is 4 to the power of squeeze and becomes the new height-to-width ratio: a tile 100
// high with squeeze 0.5 gives c2 = 2, Wp = 94.28 and Hp = 188.56, so 94 x 189 pixels.
GlesPicture GlesReadBack::recutSqueezedTile(const GlesPicture& tile, double squeeze)
{
    const double c = std::exp(squeeze * std::log(2.0));
    const double c2 = c * c;
    const double tw = tile.width, th = tile.height;
    const double Wp = th / (1 + c2) * std::sqrt(8.0);
    const double Hp = Wp * c2;
    const double angle = static_cast<double>(static_cast<float>(-0.7853981852531433));
    const double ca = std::cos(angle), sa = std::sin(angle);
    GlesPicture out;
    out.width = std::max(1, static_cast<int>(std::lround(Wp)));
    out.height = std::max(1, static_cast<int>(std::lround(Hp)));
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    // The sideways slip between neighbouring copies. It is 0 without squeeze, a plain grid, and
    // about -33.3 in the example of height 100 and squeeze 0.5.
    const double stepA = Wp / std::sqrt(2.0) - th;
    uint8_t px[4];
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Inverse of p -> R(p - (0, H')) + (0, H') + (W'/2, 0).
            const double qx = x + 0.5 - Wp / 2, qy = y + 0.5 - Hp;
            const double px0 = ca * qx + sa * qy;
            const double py0 = -sa * qx + ca * qy + Hp;
            // The last of the 25 copies (i outer, j inner) that holds the point.
            bool found = false;
            double lx = 0, ly = 0;
            // The loops run on after a hit so that the last copy wins, as if the copies had been
            // painted in this order. The bounds are half open, which gives a point on a tile's
            // edge to the side where it counts as 0.
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j) {
                    const double ox = i * tw + j * stepA;
                    const double oy = (Hp - th) + i * stepA + j * th;
                    const double sx = px0 - ox, sy = py0 - oy;
                    if (sx >= 0 && sx < tw && sy >= 0 && sy < th) {
                        found = true;
                        lx = sx;
                        ly = sy;
                    }
                }
            // Points outside all the copies keep alpha 0.
            if (!found)
                continue;
            sampleBilinear(tile, lx, ly, px);
            std::memcpy(out.pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4, px, 4);
        }
    }
    return out;
}

GlesPicture GlesReadBack::glToUIImageTile()
{
    GlesPicture pic;
    // The tile must be laid out before the rosette framebuffer is read. The context is checked
    // afterwards, so a failure there returns an empty picture.
    m_layout.weakRelayoutTile();
    if (!ready())
        return pic;
    GlesLayers& layers = m_screen.layers();
    int w = 0, h = 0;
    tileSize(m_state, layers.resolution(), w, h);
    if (w <= 0 || h <= 0)
        return pic;
    // A tile may be larger than the square framebuffer; the part beyond it comes back as zeros,
    // and assembleTile can cover it with lattice copies.
    const std::vector<uint8_t> bytes = readClipped(layers.backFBRosette, layers.side(), layers.side(), { 0, 0, w, h });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pic = assembleTile(bytes, w, h, m_state, layers.resolution());
    if ((m_state.group == 4 || m_state.group == 8) && m_state.squeeze != 0)
        pic = recutSqueezedTile(pic, m_state.squeeze);
    return pic;
}

GlesPicture GlesReadBack::layerTileFromBytes(std::vector<uint8_t> bytes, int w, int h, const GlesViewState& state,
                                             double resolution)
{
    GlesPicture pic;
    // The height must be odd for the half-row step: with w = 4 and h = 8, h becomes 7, n is 28 and
    // half is 14, which is three rows and two pixels. An even height would give whole rows and
    // lose the sideways offset.
    if (state.exporttype == 2 && h > w) {
        if (h % 2 == 0)
            h -= 1;
        // The upper half repeats the lower half half a row on: the row
        // offset of the hexagonal lattice.
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        const size_t half = n / 2;
        for (size_t p = 0; p + half < n; ++p)
            std::memcpy(bytes.data() + (p + half) * 4, bytes.data() + p * 4, 4);
    }
    // Drops the row given up when the height was made odd.
    bytes.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    pic.width = w;
    pic.height = h;
    pic.pixels = std::move(bytes);
    pic.orientation = GlesPicture::kOrientationUpMirrored;
    // A scale of 2 halves the size in points and leaves the pixels alone: a tile 1024 pixels wide
    // counts as 512 points.
    pic.scale = (!state.bigscreen && resolution == 8) ? 2.0 : 1.0;
    return pic;
}

// Reads the layer as it stands, with no new layout beforehand. A missing context, an empty size or
// an unknown layer gives an empty picture.
GlesPicture GlesReadBack::glToUIImageTileLayer(int layer)
{
    if (!ready())
        return {};
    GlesLayers& layers = m_screen.layers();
    int w = 0, h = 0;
    layerTileSize(m_state, layers.resolution(), w, h);
    if (w <= 0 || h <= 0)
        return {};
    const GLuint fb = layers.layerFramebuffer(layer);
    if (fb == 0) {
        // Reading whatever happens to be bound would hand out a foreign picture.
        logWarning("glToUIImageTileLayer: no layer %d", layer);
        return {};
    }
    std::vector<uint8_t> bytes = readClipped(fb, layers.side(), layers.side(), { 0, 0, w, h });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return layerTileFromBytes(std::move(bytes), w, h, m_state, layers.resolution());
}

} // namespace rodozidi
