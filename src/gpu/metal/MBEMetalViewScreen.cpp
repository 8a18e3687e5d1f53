// The Metal view's screen pass from changes: what it reads besides the
// composition, where the composition's changes show on screen, and the
// tiles drawn into one box of it.
#include "gpu/metal/Buffer.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodozidi {

using namespace mtl;

namespace {

template <class T>
void appendBytes(std::vector<uint8_t>& out, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

bool hexagonalTile(const TileVertex& v) { return v.ff > 1.0001f || v.filter == layout::kFilterExportHexTile; }

} // namespace

CellMask MBEMetalView::settleCompositionMips()
{
    takeCompositionWrites(false);
    if (!m_presentChanges) m_mipsOwed.markAll();
    CellMask composed = m_mipsOwed;
    if (!m_mipsOwed.empty()) {
        if (m_mipsOwed.all()) {
            auto mips = commandQueue->commandBuffer();
            if (auto blit = mips->blitCommandEncoder()) {
                blit->generateMipmapsForTexture(renderTexture);
                blit->endEncoding();
            }
            mips->commitAndWait();
        } else {
            // All the changed boxes in one go, level by level, so that the
            // workers share them: one box at a time, each is too small to
            // hand out.
            renderTexture->generateMipmaps(&device->workers(), m_mipsOwed.boxes());
        }
        m_mipsOwed = CellMask(renderTexture->width(), renderTexture->height());
    }
    return composed;
}

std::vector<uint8_t> MBEMetalView::screenInputs() const
{
    std::vector<uint8_t> out;
    const auto* tiles = layoutRing[static_cast<size_t>(m_layoutRingIndex)]->bytes();
    const size_t tileBytes = static_cast<size_t>(std::max(layoutvertexcount, 0)) * sizeof(TileVertex);
    out.reserve(tileBytes + 512);
    appendBytes(out, mode);
    appendBytes(out, layoutvertexcount);
    out.insert(out.end(), tiles, tiles + tileBytes);
    appendBytes(out, stagedFilterUniforms);
    for (const auto* p : { pipelineFull.get(), pipelineMarker.get() }) appendBytes(out, p);
    for (const auto* t : { renderTexture.get(), backgroundTexture.get() }) appendBytes(out, t);
    const bool shown[4] = { showmark1, showmark2, showmark3, showmark4 };
    const std::array<float, 8>* corners[4] = { &marker1, &marker2, &marker3, &marker4 };
    for (size_t slot = 0; slot < 4; ++slot) {
        appendBytes(out, shown[slot]);
        if (!shown[slot]) continue;
        appendBytes(out, *corners[slot]);
        appendBytes(out, markerParams[slot]);
    }
    return out;
}

std::vector<layout::TileMap> MBEMetalView::screenTiles(int width, int height) const
{
    std::vector<layout::TileMap> out;
    const auto* v = reinterpret_cast<const TileVertex*>(layoutRing[static_cast<size_t>(m_layoutRingIndex)]->bytes());
    for (int i = 0; i + 6 <= layoutvertexcount; i += 6)
        // Vertices A, B, C, B, C, D: the corners (0, 0), (1, 0), (0, 1), (1, 1).
        out.push_back(layout::tileMap({ v[i].position, v[i + 1].position, v[i + 2].position, v[i + 5].position },
            width, height));
    return out;
}

std::vector<PixelBox> MBEMetalView::changedTexels(const CellMask& composed)
{
    const Texture& t = *renderTexture;
    const int w = t.width(), h = t.height(), cell = CellMask::kCell, columns = (w + cell - 1) / cell;
    const size_t rowBytes = t.levelBytesPerRow(0);
    if (m_screenTexels.size() != rowBytes * static_cast<size_t>(h)) {
        m_screenTexels.assign(rowBytes * static_cast<size_t>(h), 0);
        m_screenTexelsKept.assign(static_cast<size_t>(columns) * static_cast<size_t>((h + cell - 1) / cell), 0);
    }
    const uint8_t* texels = t.levelData(0);
    const auto at = [rowBytes](int x, int y) { return static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 4; };
    const auto keep = [&](const PixelBox& b) {
        for (int y = b.y0; y < b.y1; ++y)
            std::memcpy(m_screenTexels.data() + at(b.x0, y), texels + at(b.x0, y), static_cast<size_t>(b.x1 - b.x0) * 4);
    };
    const auto differs = [&](const PixelBox& b) {
        for (int y = b.y0; y < b.y1; ++y)
            if (std::memcmp(m_screenTexels.data() + at(b.x0, y), texels + at(b.x0, y), static_cast<size_t>(b.x1 - b.x0) * 4))
                return true;
        return false;
    };
    // Runs of cells in turn, each on its own: the runs share the threads
    // and their boxes join in the order of the runs.
    const std::vector<PixelBox> runs = composed.boxes();
    std::vector<std::vector<PixelBox>> found(runs.size());
    long texelCount = 0;
    for (const PixelBox& run : runs) texelCount += static_cast<long>(run.x1 - run.x0) * (run.y1 - run.y0);
    forJobs(&device->workers(), static_cast<int>(runs.size()), texelCount >= 65536 && runs.size() > 1, [&](int j) {
        const PixelBox& run = runs[static_cast<size_t>(j)];
        std::vector<PixelBox>& out = found[static_cast<size_t>(j)];
        for (int x = run.x0; x < run.x1; x += cell) {
            const PixelBox c { x, run.y0, std::min(x + cell, run.x1), run.y1 };
            uint8_t& kept = m_screenTexelsKept[static_cast<size_t>(c.y0 / cell) * static_cast<size_t>(columns)
                + static_cast<size_t>(x / cell)];
            if (!kept) {
                // Not kept since the screen last read it all: the whole cell.
                keep(c);
                kept = 1;
                out.push_back(c);
                continue;
            }
            for (int by = c.y0; by < c.y1; by += kTexelBlock)
                for (int bx = c.x0; bx < c.x1; bx += kTexelBlock) {
                    const PixelBox b { bx, by, std::min(bx + kTexelBlock, c.x1), std::min(by + kTexelBlock, c.y1) };
                    if (!differs(b)) continue;
                    keep(b);
                    if (!out.empty() && out.back().y0 == b.y0 && out.back().y1 == b.y1 && out.back().x1 == b.x0)
                        out.back().x1 = b.x1;
                    else
                        out.push_back(b);
                }
        }
    });
    std::vector<PixelBox> out;
    for (const auto& part : found) out.insert(out.end(), part.begin(), part.end());
    return out;
}

void MBEMetalView::forgetScreenTexels() { std::fill(m_screenTexelsKept.begin(), m_screenTexelsKept.end(), 0); }

layout::DamageGrid MBEMetalView::screenDamage(const std::vector<PixelBox>& changed,
    const std::vector<layout::TileMap>& tiles, int width, int height) const
{
    layout::DamageGrid damage(width, height);
    if (changed.empty()) return damage;
    const double side = renderTexture->width();
    const bool relief = stagedFilterUniforms.emboss != 0;
    // The relief's neighbours lie this far off, in texture coordinates.
    const double reach = relief ? std::abs(1.0 + 2.0 * static_cast<double>(stagedFilterUniforms.embosssensivity)) / 2048.0 : 0.0;
    const auto* v = reinterpret_cast<const TileVertex*>(layoutRing[static_cast<size_t>(m_layoutRingIndex)]->bytes());
    // A changed texel reaches pixels through the mips made from it and the
    // bilinear taps of the two levels read (level log2(rho) and the next):
    // each at most a texel of the coarser level, 2 rho texels of level 0.
    // A tile finer than a texel a pixel takes its whole part of the screen.
    std::vector<double> margins(tiles.size(), -1);
    double widest = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const double rho = std::max(1.0, tiles[i].texelsPerPixel(renderTexture->width()));
        if (rho > side) continue;
        margins[i] = (4.0 * rho + 4.0) / side + reach;
        widest = std::max(widest, margins[i]);
    }
    // Changed boxes in texture coordinates, with their copies one wrap step
    // away where the relief's neighbours can reach them from inside.
    std::vector<layout::UVBox> square, hexagonal;
    for (const bool hex : { false, true }) {
        std::vector<layout::UVBox>& out = hex ? hexagonal : square;
        const std::vector<Point> steps = relief ? layout::wrapSteps(hex) : std::vector<Point> { { 0, 0 } };
        for (const Point step : steps)
            for (const PixelBox& box : changed) {
                const layout::UVBox uv { box.x0 / side + step.x, box.y0 / side + step.y, box.x1 / side + step.x,
                    box.y1 / side + step.y };
                if (uv.u1 > -widest && uv.u0 < 1 + widest && uv.v1 > -widest && uv.v0 < 1 + widest) out.push_back(uv);
            }
        if (!relief) break;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (margins[i] < 0) {
            damage.mark(tiles[i].bounds);
            continue;
        }
        for (const layout::UVBox& uv : relief && hexagonalTile(v[6 * i]) ? hexagonal : square)
            damage.mark(layout::tileDamage(tiles[i], uv, margins[i]));
    }
    return damage;
}

void MBEMetalView::encodeChanges(RenderCommandEncoder& encoder, const std::shared_ptr<Buffer>& filterSlot,
    const layout::DamageGrid& damage)
{
    // The whole pass, written only inside the damaged boxes: each pixel
    // there gets the tiles, then the markers over them.
    std::vector<PixelBox> boxes;
    for (const layout::PixelRect& r : damage.rects()) boxes.push_back({ r.x, r.y, r.x + r.width, r.y + r.height });
    if (boxes.empty()) return;
    encoder.setScissorRects(std::move(boxes));
    encodeScreenTiles(encoder, filterSlot);
    encodeMarkers(encoder);
}

} // namespace rodozidi
