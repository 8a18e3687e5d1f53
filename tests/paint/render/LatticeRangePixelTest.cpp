// What a person sees on the screen under every lattice the tools page can
// make: long strokes in every group, on squeezed and sheared lattices up to
// the ends of the range, show the same picture at every image of a point
// under the group, and every copy of a stroke that falls on the screen is
// inked along its whole length, on both engines.
#include "RenderTestKit.h"

#include "platform/ViewRenderer.h"

#include <QImage>

#include <filesystem>
#include <numbers>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

struct LatticeRangeCase {
    int group;
    double squeeze;
    double shear;
};

// Every group on its default lattice; the groups whose lattice follows the
// tools page also at its extremes, a lattice a user made there (squeeze
// 0.8947, shear 0.7632) and a strong squeeze the other way. Shear moves only the
// oblique lattice of P1 and P2.
std::vector<LatticeRangeCase> latticeRangeCases()
{
    std::vector<LatticeRangeCase> out;
    for (int g = 0; g <= 16; ++g)
        out.push_back({ g, 0, 0 });
    for (int g : { 0, 1 })
        for (auto [s, h] : { std::pair { 0.8947, 0.7632 }, { 1.0, 1.0 }, { -1.0, -1.0 }, { 1.0, -1.0 }, { -1.0, 0.1 } })
            out.push_back({ g, s, h });
    for (int g = 2; g <= 8; ++g)
        for (double s : { 0.8947, -1.0 })
            out.push_back({ g, s, 0 });
    return out;
}

// How red a screen pixel is: 0 on the paper, about 1 on the red pen's ink.
double latticeRangeInk(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return (qRed(c) - 0.5 * (qGreen(c) + qBlue(c))) / 255.0;
}

// The screen pixel of a canvas point: canvas y grows upward, image rows down.
bool latticeRangePixel(const QImage& image, Point canvas, int margin, int& x, int& y)
{
    x = static_cast<int>(std::floor(canvas.x));
    y = image.height() - 1 - static_cast<int>(std::floor(canvas.y));
    return x >= margin && y >= margin && x < image.width() - margin && y < image.height() - margin;
}

// Long straight strokes of 0.5 to 3 cells in several directions, in drawing
// units, starting inside the tile.
std::vector<std::vector<Point>> latticeRangeStrokes(const SymmetryEngine& sym)
{
    const double cell = std::sqrt(std::abs(double(sym.gitterdet)));
    const double side = sym.tileSide();
    const struct {
        double cells, degrees, x, y;
    } table[] = { { 0.5, 10, 0.3, 0.2 }, { 1.5, 75, 0.7, 0.15 }, { 3, 140, 0.8, 0.4 }, { 2.2, -35, 0.1, 0.9 } };
    std::vector<std::vector<Point>> out;
    for (const auto& t : table) {
        const double a = t.degrees * std::numbers::pi / 180, length = t.cells * cell;
        const Point start { t.x * side, t.y * side }, dir { std::cos(a), std::sin(a) };
        std::vector<Point> pts;
        const int n = std::max(2, static_cast<int>(length / 12));
        // One step beyond the end: a stroke's last piece is drawn with the
        // sample after it.
        for (int i = 0; i <= n + 1; ++i)
            pts.push_back(start + dir * (length * i / n));
        out.push_back(pts);
    }
    return out;
}

struct LatticeRangeFindings {
    int copySamples { 0 }, copyMisses { 0 };
    int compared { 0 }, mismatched { 0 };
};

// The one check of a screen: (1) every sample of every stroke's path, under
// every entry of the list and every lattice translate that puts it on the
// screen, has ink within a pixel; (2) the ink is invariant under the list's
// maps and the two lattice translations.
LatticeRangeFindings checkLatticeRangeScreen(const QImage& image, const SymmetryEngine& sym,
    const std::vector<std::vector<Point>>& strokes)
{
    LatticeRangeFindings f;
    const AffineTransform& G = sym.globalTrafo;
    const AffineTransform inverse = G.inverted();
    const Point b1 = sym.bas1, b2 = sym.bas2;
    const double det = b1.x * b2.y - b1.y * b2.x;
    const auto lattice = [&](Point d) {
        return Point { (b2.y * d.x - b2.x * d.y) / det, (-b1.y * d.x + b1.x * d.y) / det };
    };
    // The lattice coordinates the canvas spans.
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (Point c : { Point { 0, 0 }, Point { 1024, 0 }, Point { 0, 768 }, Point { 1024, 768 } }) {
        const Point l = lattice(inverse.apply(c));
        u0 = std::min(u0, l.x);
        u1 = std::max(u1, l.x);
        v0 = std::min(v0, l.y);
        v1 = std::max(v1, l.y);
    }
    for (const auto& pts : strokes) {
        const Point a = pts.front(), b = pts[pts.size() - 2];
        // The very end may lie between two stamps.
        for (double t = 0; t <= 0.98; t += 0.01) {
            const Point p = a + (b - a) * t;
            for (const AffineTransform& T : sym.transformations) {
                const Point q = T.apply(p), lq = lattice(q);
                for (long k = long(std::floor(u0 - lq.x)) - 1; k <= long(std::ceil(u1 - lq.x)) + 1; ++k)
                    for (long l = long(std::floor(v0 - lq.y)) - 1; l <= long(std::ceil(v1 - lq.y)) + 1; ++l) {
                        int x = 0, y = 0;
                        if (!latticeRangePixel(image, G.apply(q + b1 * double(k) + b2 * double(l)), 3, x, y))
                            continue;
                        ++f.copySamples;
                        double best = 0;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                best = std::max(best, latticeRangeInk(image, x + dx, y + dy));
                        f.copyMisses += best < 0.5;
                    }
            }
        }
    }
    std::vector<AffineTransform> maps = sym.transformations;
    maps.push_back(AffineTransform::makeTranslation(b1.x, b1.y));
    maps.push_back(AffineTransform::makeTranslation(b2.x, b2.y));
    for (int cy = 4; cy < 768; cy += 7)
        for (int cx = 4; cx < 1024; cx += 7) {
            int x = 0, y = 0;
            latticeRangePixel(image, { cx + 0.5, cy + 0.5 }, 0, x, y);
            const double here = latticeRangeInk(image, x, y);
            const Point d = inverse.apply(Point { cx + 0.5, cy + 0.5 });
            for (const AffineTransform& M : maps) {
                int X = 0, Y = 0;
                if (!latticeRangePixel(image, G.apply(M.apply(d)), 2, X, Y))
                    continue;
                // The image falls between pixels: compared with the range
                // of its neighbourhood.
                double lo = 1e9, hi = -1e9;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const double v = latticeRangeInk(image, X + dx, Y + dy);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                if (std::max(here, hi) < 0.15)
                    continue;
                ++f.compared;
                f.mismatched += here > hi + 0.15 || here < lo - 0.15;
            }
        }
    return f;
}

// The case's lattice built anew, its strokes drawn, and the screen read back.
QImage drawLatticeRangeCase(EngineRig& rig, const LatticeRangeCase& c, std::vector<std::vector<Point>>& strokes)
{
    rig.sym().squeeze = c.squeeze;
    rig.sym().shear = c.shear;
    rig.sym().group = kGroupNone; // the same group again is built anew
    rig.group(c.group);
    EXPECT_EQ(rig.sym().group, c.group);
    EXPECT_EQ(rig.sym().rodozidiScale, 1.0);
    strokes = latticeRangeStrokes(rig.sym());
    for (const auto& pts : strokes)
        rig.stroke(pts);
    rig.view->relayout();
    return renderToImage(*rig.view).convertToFormat(QImage::Format_RGB32);
}

class LatticeRangePixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, LatticeRangePixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

TEST_P(LatticeRangePixels, EveryCopyOfEveryStrokeShowsUnderEveryLattice)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.ctrs.changeBlur(0);
    rig.ctrs.changeSize(0.5f);
    for (const LatticeRangeCase& c : latticeRangeCases()) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " squeeze " << c.squeeze << " shear " << c.shear);
        std::vector<std::vector<Point>> strokes;
        const QImage screen = drawLatticeRangeCase(rig, c, strokes);
        ASSERT_EQ(screen.width(), 1024);
        ASSERT_EQ(screen.height(), 768);
        const LatticeRangeFindings f = checkLatticeRangeScreen(screen, rig.sym(), strokes);
        EXPECT_GT(f.copySamples, 1000);
        EXPECT_EQ(f.copyMisses, 0) << "of " << f.copySamples << " samples of the strokes' copies";
        EXPECT_GT(f.compared, 2000);
        // A seam where two quads meet is a line of a pixel or two: a few
        // hundred of these samples.
        EXPECT_LE(f.mismatched, 2 + f.compared / 10000)
            << f.mismatched << " of " << f.compared << " ink samples differ from their image";
        if (c.group == 1 && c.squeeze == 0.8947) {
            const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "lattice";
            std::filesystem::create_directories(dir);
            const std::string name = std::string("p2_sheared_") + (GetParam() == EngineKind::Metal ? "metal" : "gles");
            screen.save(QString::fromStdString((dir / (name + ".png")).string()));
        }
    }
}

// The two engines show the same screen for the lattices the tools page
// makes at the ends of its range.
TEST(LatticeRangeEnginesAgree, SameStrokesGiveTheSameScreen)
{
    EngineRig metal(EngineKind::Metal), gles(EngineKind::Legacy);
    ASSERT_TRUE(metal.ok && gles.ok);
    for (EngineRig* r : { &metal, &gles }) {
        r->ctrs.changeBlur(0);
        r->ctrs.changeSize(0.5f);
    }
    for (const LatticeRangeCase c : { LatticeRangeCase { 1, 0.8947, 0.7632 }, { 0, -1, 0.1 }, { 8, 0.8947, 0 } }) {
        SCOPED_TRACE(::testing::Message() << "group " << c.group << " squeeze " << c.squeeze << " shear " << c.shear);
        std::vector<std::vector<Point>> strokes;
        const QImage a = drawLatticeRangeCase(metal, c, strokes), b = drawLatticeRangeCase(gles, c, strokes);
        int inked = 0, differing = 0;
        // Each engine's pixel against the range of the other's around it.
        const auto outside = [](const QImage& p, const QImage& q, int x, int y) {
            double lo = 1e9, hi = -1e9;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const double v = latticeRangeInk(q, x + dx, y + dy);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            const double here = latticeRangeInk(p, x, y);
            return here > hi + 0.15 || here < lo - 0.15;
        };
        for (int y = 1; y < a.height() - 1; ++y)
            for (int x = 1; x < a.width() - 1; ++x) {
                if (std::max(latticeRangeInk(a, x, y), latticeRangeInk(b, x, y)) < 0.15)
                    continue;
                ++inked;
                differing += outside(a, b, x, y) || outside(b, a, x, y);
            }
        EXPECT_GT(inked, 50000);
        EXPECT_LE(differing, inked / 2000) << differing << " of " << inked << " inked pixels differ";

        // In relief too, where each cell looks its neighbours up past its edge.
        for (EngineRig* r : { &metal, &gles }) {
            PaintViewProperties& p = r->view->properties();
            p.emboss = true;
            p.embossSensivity = 0.8;
            p.embossDepth = 0.3;
            p.embossSource = 0.5;
            p.embossPhong = 0.5;
            p.embossX = 0.2;
            p.embossY = 0.8;
            r->view->relayout();
        }
        const QImage ra = renderToImage(*metal.view).convertToFormat(QImage::Format_RGB32);
        const QImage rb = renderToImage(*gles.view).convertToFormat(QImage::Format_RGB32);
        for (EngineRig* r : { &metal, &gles })
            r->view->properties().emboss = false;
        int reliefDiffering = 0;
        for (int y = 0; y < ra.height(); ++y)
            for (int x = 0; x < ra.width(); ++x) {
                const QRgb u = ra.pixel(x, y), v = rb.pixel(x, y);
                reliefDiffering += std::max({ std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                                       std::abs(qBlue(u) - qBlue(v)) }) > 24;
            }
        EXPECT_LT(reliefDiffering, 200) << "pixels of the relief differ by more than 24 of 255";
    }
}

} // namespace
