#include "platform/ViewRenderer.h"

#include "platform/Image.h"
#include "platform/QtConvert.h"
#include "platform/View.h"
#include "platform/core/DispatchQueue.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rodozidi {

namespace {

QPainterPath boundsPath(const Rect& b, double radius)
{
    QPainterPath path;
    const double r = std::min({ radius, b.width() / 2, b.height() / 2 });
    if (r > 0)
        path.addRoundedRect(toQRectF(b), r, r);
    else
        path.addRect(toQRectF(b));
    return path;
}

// Bilinear weights of one axis: for each device pixel the first source
// pixel and the second one's weight in 256ths, sampling at pixel centres.
struct Taps {
    std::vector<int> first, second;
    std::vector<uint32_t> weight;
    Taps(int source, int device)
        : first(static_cast<size_t>(device))
        , second(static_cast<size_t>(device))
        , weight(static_cast<size_t>(device))
    {
        for (int i = 0; i < device; ++i) {
            const double at = std::max(0.0, (i + 0.5) * source / device - 0.5);
            const int a = std::min(static_cast<int>(at), source - 1);
            first[static_cast<size_t>(i)] = a;
            second[static_cast<size_t>(i)] = std::min(a + 1, source - 1);
            weight[static_cast<size_t>(i)] = static_cast<uint32_t>(std::lround((at - a) * 256));
        }
    }
};

// Two premultiplied pixels mixed, w of 256 parts of b: two channels at a time.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// One output pixel of scaleArea: the two rows' taps mixed across, then down.
inline uint32_t scalePixel(const uint32_t* r0, const uint32_t* r1, size_t a, size_t c, uint32_t wx, uint32_t wy)
{
    // Bytes R, G, B, A read as one number: R lowest; ARGB32 wants B lowest.
    const uint32_t p = mix(mix(r0[a], r0[c], wx), mix(r1[a], r1[c], wx), wy);
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define RODOZIDI_SCALE_AVX2 1

bool scaleHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Across one source row for four pixels: each channel's a and c side by
// side as 16-bit pairs, times their weights; pixels 0 and 1 into low, 2 and
// 3 into high. Where every c follows its a, two loads of a pair each.
__attribute__((target("avx2"))) inline void scaleAcross(const int* row, __m128i ia, __m128i ic, bool pairs,
    __m256i vwLow, __m256i vwHigh, __m256i& low, __m256i& high)
{
    __m128i first, second;
    if (pairs) {
        // Bytes a0 .. a3, c0 .. c3 of two pixels to a0 c0 a1 c1 .. a3 c3.
        const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
        const auto pair = [row](int i) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i));
        };
        first = _mm_shuffle_epi8(_mm_unpacklo_epi64(pair(_mm_extract_epi32(ia, 0)), pair(_mm_extract_epi32(ia, 1))),
            interleave);
        second = _mm_shuffle_epi8(_mm_unpacklo_epi64(pair(_mm_extract_epi32(ia, 2)), pair(_mm_extract_epi32(ia, 3))),
            interleave);
    } else {
        const __m128i a = _mm_i32gather_epi32(row, ia, 4);
        const __m128i c = _mm_i32gather_epi32(row, ic, 4);
        first = _mm_unpacklo_epi8(a, c);
        second = _mm_unpackhi_epi8(a, c);
    }
    low = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_cvtepu8_epi16(first), vwLow), 8);
    high = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_cvtepu8_epi16(second), vwHigh), 8);
}

// Four pixels of a row at a time, with mix's arithmetic per channel:
// (a (256 - w) + b w) >> 8, exact in 32-bit lanes, so the bytes are the
// scalar ones. Returns where the scalar loop takes over.
__attribute__((target("avx2"))) int scaleRow4(const uint32_t* r0, const uint32_t* r1, uint32_t* line, int x, int end,
    const int* first, const int* second, const uint32_t* weight, uint32_t wy)
{
    const __m256i vy = _mm256_set1_epi32(static_cast<int>((256 - wy) | (wy << 16)));
    const __m256i spreadLow = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i spreadHigh = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    // R, G, B, A to B, G, R, A in each pixel.
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m128i w256 = _mm_set1_epi32(256), one = _mm_set1_epi32(1);
    const auto* b0 = reinterpret_cast<const int*>(r0);
    const auto* b1 = reinterpret_cast<const int*>(r1);
    for (; x + 4 <= end; x += 4) {
        const __m128i ia = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i ic = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + x));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x));
        const __m128i vw = _mm_or_si128(_mm_sub_epi32(w256, w), _mm_slli_epi32(w, 16));
        const __m256i vwLow = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(vw), spreadLow);
        const __m256i vwHigh = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(vw), spreadHigh);
        const bool pairs = _mm_movemask_epi8(_mm_cmpeq_epi32(ic, _mm_add_epi32(ia, one))) == 0xffff;
        __m256i t0, t1, u0, u1;
        scaleAcross(b0, ia, ic, pairs, vwLow, vwHigh, t0, t1);
        scaleAcross(b1, ia, ic, pairs, vwLow, vwHigh, u0, u1);
        // Down: the two rows' results as 16-bit pairs.
        const __m256i d01 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(t0, _mm256_slli_epi32(u0, 16)), vy), 8);
        const __m256i d23 = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_or_si256(t1, _mm256_slli_epi32(u1, 16)), vy), 8);
        // Lanes hold pixels 0 and 2 (low half) and 1 and 3 (high half).
        const __m256i words = _mm256_packs_epi32(d01, d23);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m128i pixels = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_shuffle_epi8(pixels, swap));
    }
    return x;
}
#endif

// The part `area` of `out` (device pixels) from premultiplied RGBA bytes,
// written as ARGB32, whatever was scaled before: each pixel on its own.
// Returns whether every pixel written is opaque.
bool scaleArea(const QImage& source, uchar* outBits, qsizetype outStride, const QRect& area, const Taps& xs,
    const Taps& ys)
{
    uint32_t alpha = 0xff000000u;
#if RODOZIDI_SCALE_AVX2
    const bool wide = scaleHasAvx2();
#endif
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* r0 = reinterpret_cast<const uint32_t*>(source.constScanLine(ys.first[static_cast<size_t>(y)]));
        const auto* r1 = reinterpret_cast<const uint32_t*>(source.constScanLine(ys.second[static_cast<size_t>(y)]));
        const uint32_t wy = ys.weight[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<uint32_t*>(outBits + y * outStride);
        int x = area.left();
#if RODOZIDI_SCALE_AVX2
        if (wide)
            x = scaleRow4(r0, r1, line, x, area.right() + 1, xs.first.data(), xs.second.data(), xs.weight.data(), wy);
#endif
        for (; x <= area.right(); ++x)
            line[x] = scalePixel(r0, r1, static_cast<size_t>(xs.first[static_cast<size_t>(x)]),
                static_cast<size_t>(xs.second[static_cast<size_t>(x)]), xs.weight[static_cast<size_t>(x)], wy);
        for (x = area.left(); x <= area.right(); ++x)
            alpha &= line[x];
    }
    return (alpha & 0xff000000u) == 0xff000000u;
}

// The parts in bands of rows, taken in turn by the calling thread and by a
// helper on a global queue, when there are enough pixels to share. The
// caller waits only for bands the helper has begun; a helper that starts
// late finds none left and touches nothing.
class ScaleShare {
public:
    ScaleShare(const QImage& source, QImage& out, const std::vector<QRect>& areas, const Taps& xs, const Taps& ys)
        : m_source(source)
        , m_bits(out.bits())
        , m_stride(out.bytesPerLine())
        , m_xs(xs)
        , m_ys(ys)
    {
        for (const QRect& area : areas)
            for (int y = area.top(); y <= area.bottom(); y += kBandRows)
                m_bands.push_back(QRect(area.left(), y, area.width(), std::min(kBandRows, area.bottom() + 1 - y)));
    }

    // Whether every pixel written is opaque.
    static bool scale(const QImage& source, QImage& out, const std::vector<QRect>& areas, const Taps& xs, const Taps& ys)
    {
        long long pixels = 0;
        for (const QRect& area : areas)
            pixels += static_cast<long long>(area.width()) * area.height();
        if (pixels < kSharedPixels) {
            bool opaque = true;
            for (const QRect& area : areas)
                opaque = scaleArea(source, out.bits(), out.bytesPerLine(), area, xs, ys) && opaque;
            return opaque;
        }
        auto share = std::make_shared<ScaleShare>(source, out, areas, xs, ys);
        DispatchQueue::global(DispatchQueue::Priority::High).async([share] { share->run(); });
        share->run();
        std::unique_lock lock(share->m_mutex);
        share->m_done.wait(lock, [&] { return share->m_finished.load() == static_cast<int>(share->m_bands.size()); });
        return !share->m_translucent.load();
    }

private:
    static constexpr int kBandRows = 16;
    static constexpr long long kSharedPixels = 32768;

    void run()
    {
        const int count = static_cast<int>(m_bands.size());
        for (int i = m_next.fetch_add(1); i < count; i = m_next.fetch_add(1)) {
            if (!scaleArea(m_source, m_bits, m_stride, m_bands[static_cast<size_t>(i)], m_xs, m_ys))
                m_translucent.store(true);
            if (m_finished.fetch_add(1) + 1 == count) {
                std::lock_guard lock(m_mutex);
                m_done.notify_all();
            }
        }
    }

    const QImage& m_source;
    uchar* m_bits;
    qsizetype m_stride;
    const Taps& m_xs;
    const Taps& m_ys;
    std::vector<QRect> m_bands;
    std::atomic<int> m_next { 0 }, m_finished { 0 };
    std::atomic<bool> m_translucent { false };
    std::mutex m_mutex;
    std::condition_variable m_done;
};

// The view's scaled copy brought up to date for `size` device pixels over
// the bounds b: all of it when new, else the parts that changed since.
const QImage& scaledContents(const View& view, QSize size, const Rect& b, double ratio)
{
    View::ScaledContents& kept = view.scaledContents();
    QImage contents = view.contents();
    if (contents.format() != QImage::Format_RGBA8888_Premultiplied)
        contents = contents.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QRect all(QPoint(0, 0), size);
    // Parts that overlap are scaled twice, which writes the same pixels:
    // cheaper than a region made of them, whose union costs more than the
    // few shared rows.
    std::vector<QRect> areas;
    if (kept.whole || kept.image.size() != size || kept.source != view.contents().constBits()
        || kept.sourceSize != contents.size()) {
        if (kept.image.size() != size)
            kept.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        areas.push_back(all);
        kept.opaque = true;
    } else {
        // The parts reach a source pixel beyond what changed already (see
        // View::setContents), which covers every device pixel that reads
        // a changed one; a pixel more for the rounding.
        const double toDevice = size.width() / b.width(), toDeviceY = size.height() / b.height();
        for (const Rect& r : kept.changed) {
            const double x0 = (r.minX() - b.minX()) * toDevice - 1, x1 = (r.maxX() - b.minX()) * toDevice + 1;
            const double y0 = (r.minY() - b.minY()) * toDeviceY - 1, y1 = (r.maxY() - b.minY()) * toDeviceY + 1;
            const QRect area = QRectF(QPointF(x0, y0), QPointF(x1, y1)).toAlignedRect().intersected(all);
            if (!area.isEmpty())
                areas.push_back(area);
        }
    }
    if (!areas.empty()) {
        const Taps xs(contents.width(), size.width()), ys(contents.height(), size.height());
        kept.opaque = ScaleShare::scale(contents, kept.image, areas, xs, ys) && kept.opaque;
    }
    kept.whole = false;
    kept.changed.clear();
    kept.source = view.contents().constBits();
    kept.sourceSize = contents.size();
    if (kept.image.devicePixelRatio() != ratio)
        kept.image.setDevicePixelRatio(ratio);
    return kept.image;
}

void drawContents(QPainter& painter, View& view, const Rect& b)
{
    const QImage& contents = view.contents();
    const QTransform device = painter.deviceTransform();
    if (view.keepsScaledContents && device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        const QRectF target = device.mapRect(toQRectF(b));
        const QRect pixels(qRound(target.x()), qRound(target.y()), qRound(target.width()), qRound(target.height()));
        if (!pixels.isEmpty() && pixels.size() != contents.size()) {
            // Scaled once where it changed, then copied unscaled.
            QPaintDevice* paintDevice = painter.device();
            const double ratio = paintDevice ? paintDevice->devicePixelRatioF() : 1;
            const QImage& scaled = scaledContents(view, pixels.size(), b, ratio);
            painter.save();
            painter.setWorldTransform(QTransform());
            const QPointF at(pixels.x() / ratio, pixels.y() / ratio);
            if (view.scaledContents().opaque) {
                // Known opaque: drawn as such, a copy instead of a blend.
                QImage copy(scaled.constBits(), scaled.width(), scaled.height(), scaled.bytesPerLine(),
                    QImage::Format_RGB32);
                copy.setDevicePixelRatio(scaled.devicePixelRatio());
                painter.drawImage(at, copy);
            } else {
                painter.drawImage(at, scaled);
            }
            painter.restore();
            return;
        }
    }
    painter.drawImage(toQRectF(b), contents);
}

// How far past its bounds a view's own drawing may reach, in device pixels.
constexpr double kDrawnBeyond = 32;

// The device pixels the painter may still change, whole pixels.
QRect paintableArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return {};
    const double ratio = device->devicePixelRatioF();
    QRect area(0, 0, device->width(), device->height());
    if (device->devType() != QInternal::Image)
        area = QRectF(0, 0, device->width() * ratio, device->height() * ratio).toAlignedRect();
    if (painter.hasClipping())
        area &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    return area;
}

// Whether `sub` paints every pixel of `area` (device pixels) opaquely: an
// opaque square background, unturned, at full alpha.
bool covers(const QPainter& painter, const View& sub, const QRect& area, double opacity)
{
    if (sub.isHidden() || opacity < 1 || sub.presentedAlpha() < 1 || sub.cornerRadius() > 0)
        return false;
    const auto background = sub.presentedBackgroundColor();
    if (!background || background->a < 1)
        return false;
    const QTransform place = toQTransform(sub.presentedTransformToSuperview()) * painter.deviceTransform();
    if (place.type() > QTransform::TxScale)
        return false;
    return place.mapRect(toQRectF(sub.presentedBounds())).contains(QRectF(area));
}

void drawContent(QPainter& painter, View& view, double opacity)
{
    const Rect b = view.presentedBounds();
    painter.setOpacity(opacity);
    // A screen over the others (the book over the main screen) hides what
    // lies under it: that is not drawn.
    const auto subviews = view.subviews();
    size_t firstShown = 0;
    QRect area = paintableArea(painter);
    const QRectF box = painter.deviceTransform().mapRect(toQRectF(b));
    if (view.clipsToBounds())
        area &= box.toAlignedRect();
    // Outside the part repainted (a pulsing button's), the view's own
    // drawing is left out; a margin for what is drawn a little past the
    // bounds (antialiased edges, a text's last letters).
    const bool ownShown = area.intersects(box.adjusted(-kDrawnBeyond, -kDrawnBeyond, kDrawnBeyond, kDrawnBeyond).toAlignedRect());
    if (!ownShown && view.clipsToBounds()) {
        view.clearNeedsDisplay();
        return;
    }
    const QPainterPath shape = ownShown || view.clipsToBounds() ? boundsPath(b, view.cornerRadius()) : QPainterPath();
    for (size_t i = subviews.size(); i-- > 0;)
        if (covers(painter, *subviews[i], area, opacity)) {
            firstShown = i;
            break;
        }
    if (firstShown == 0 && ownShown) {
        if (auto background = view.presentedBackgroundColor(); background && background->a > 0)
            painter.fillPath(shape, toQColor(*background));
    }
    if (view.clipsToBounds())
        painter.setClipPath(shape, Qt::IntersectClip);
    if (firstShown == 0 && ownShown) {
        if (!view.contents().isNull())
            drawContents(painter, view, b);
        painter.save();
        view.drawRect(painter, b);
        painter.restore();
    }
    view.clearNeedsDisplay();
    for (size_t i = firstShown; i < subviews.size(); ++i)
        renderView(painter, *subviews[i], opacity);
    if (!ownShown)
        return;
    painter.setOpacity(opacity);
    painter.save();
    view.drawAboveSubviews(painter, b);
    painter.restore();
    if (view.borderWidth() > 0) {
        // The border is a ring inside the bounds; filled, which is much
        // cheaper for the raster engine than stroking.
        const double w = std::min({ view.borderWidth(), b.width() / 2, b.height() / 2 });
        QPainterPath ring = shape;
        ring.addPath(boundsPath(b.insetBy(w, w), std::max(0.0, view.cornerRadius() - w)));
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, toQColor(view.borderColor()));
    }
}

// What a view draws on, in its own coordinates: its bounds and, unless it
// clips, whatever its subviews draw beyond them.
QRectF coveredArea(const View& view)
{
    QRectF area = toQRectF(view.presentedBounds());
    if (view.clipsToBounds())
        return area;
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden() || sub->presentedAlpha() <= 0)
            continue;
        const AffineTransform place = sub->presentedTransformToSuperview();
        if (place.determinant() != 0)
            area |= toQTransform(place).mapRect(coveredArea(*sub));
    }
    return area;
}

} // namespace

void renderView(QPainter& painter, View& view, double opacity)
{
    if (view.isHidden())
        return;
    const double alpha = view.presentedAlpha();
    if (alpha <= 0 || opacity <= 0)
        return;
    const AffineTransform place = view.presentedTransformToSuperview();
    if (place.determinant() == 0)
        return;
    painter.save();
    painter.setTransform(toQTransform(place), true);
    if (alpha >= 1 || view.subviews().empty()) {
        drawContent(painter, view, opacity * alpha);
        painter.restore();
        return;
    }
    // A translucent view with subviews fades as one picture, so its
    // overlapping children do not show through each other.
    QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1;
    // The layer covers what the view draws on the device, no more (images count in pixels).
    const double toLogical = device && device->devType() == QInternal::Image ? 1 / ratio : 1;
    const QRect visible = device ? QRectF(0, 0, device->width() * toLogical, device->height() * toLogical).toAlignedRect()
                                 : QRect();
    const QRect area
        = painter.worldTransform().mapRect(coveredArea(view)).toAlignedRect().intersected(visible);
    if (area.isEmpty()) {
        painter.restore();
        return;
    }
    QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(painter.worldTransform() * QTransform::fromTranslate(-area.x(), -area.y()));
        drawContent(inner, view, 1);
    }
    painter.resetTransform();
    painter.setOpacity(opacity * alpha);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

Image snapshotView(View& view, double scale)
{
    return Image(renderToImage(view, scale), scale);
}

QImage renderToImage(View& view, double scale)
{
    view.layoutIfNeeded();
    const Rect b = view.presentedBounds();
    const int w = std::max(1, static_cast<int>(std::ceil(b.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(b.height() * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.translate(-b.minX(), -b.minY());
    drawContent(painter, view, 1);
    painter.end();
    return image;
}

} // namespace rodozidi
