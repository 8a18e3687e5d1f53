// The pattern-book sampler and its symmetry marks: where taps land, the
// zoom transform, the chord and centre mapping, the data of the 17 groups,
// that every mark is a true symmetry of the plate picture beneath it, the
// one state machine of opening and closing, and what a person sees (an
// annotated screenshot of every plate under the build folder).
#include "help/SamplerButtons.h"
#include "help/SamplerLattices.h"
#include "help/SamplerPlateTable.h"
#include "help/SymmetryAnnotation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <set>

namespace rodozidi::test {
namespace {

using sampler::ElementKind;
constexpr double kPi = 3.14159265358979323846;

// The folder sits beside the test bundle, not inside it. Creating it again when it already exists
// does no harm, so the tests that save pictures need no set-up of their own and can run in
// whatever order.
std::filesystem::path samplerShotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "sampler";
    std::filesystem::create_directories(dir);
    return dir;
}

// Walks depth first: a view comes before its subviews, and subviews come in their own order.
// toggles() relies on this to return the class buttons in the order the panel holds them.
void visitViews(View& view, const std::function<void(View&)>& f)
{
    f(view);
    for (const auto& child : view.subviews())
        visitViews(*child, f);
}

// Stands in for the screen that owns the book and only counts the requests to close it. The count
// lets a test tell closing a plate, which leaves it unchanged, from closing the whole book.
class RecordingSamplerHost final : public SamplerHost {
public:
    int hideArtCalls { 0 };
    void hideArt() override { ++hideArtCalls; }
};

// --- pure geometry ------------------------------------------------------------

TEST(SamplerGeometry, TapsFindTheirSlot)
{
    // The slots form four rows of five, numbered row by row. Slot 0 spans x from 37 up to but not
    // including 183 (37 + 146) and y from 102 up to but not including 248, so 182.9 is a hit and
    // 183 is already the gap. Points in gaps or outside the grid give -1.
    const struct {
        Point at;
        int slot;
    } cases[] = {
        { { 40, 105 }, 0 },   { { 700, 600 }, 19 }, { { 700, 300 }, 9 },  { { 190, 150 }, -1 },
        { { 37, 102 }, 0 },   { { 182.9, 247.9 }, 0 }, { { 183, 150 }, -1 }, { { 10, 10 }, -1 },
        { { 900, 700 }, -1 }, { { 360, 430 }, 12 }, { { 525, 430 }, 13 }, { { 100, 600 }, 15 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamplerButtons::slotAt(c.at), c.slot) << c.at.x << "," << c.at.y;
    // slotAt still answers 9 for a tap there, because it looks at geometry alone; only this
    // mapping says that the slot holds no plate. Seventeen plates lie in twenty slots, so the two
    // numberings drift apart: slot 12 holds plate 11, and slot 15 holds plate 12. Never use one
    // number in place of the other.
    EXPECT_EQ(samplerPlateOfSlot(9), -1);
    EXPECT_EQ(samplerPlateOfSlot(12), 11);
    EXPECT_EQ(samplerPlateOfSlot(15), 12);
    EXPECT_EQ(samplerPlateOfSlot(19), 16);
}

TEST(SamplerGeometry, ChordsAndCentres)
{
    // A near-vertical line at X = 0.135 crosses the whole view at x = 86.5.
    auto chord = annotationChord(4, 0.0128, -0.5407, 640, 640);
    // The triple (a, b, c) is the line ax + by + c = 0 in plate units, with y pointing up from the
    // lower left corner. At y = 0 this one has x = 0.5407 / 4 = 0.1352, and 0.1352 * 640 gives
    // 86.5 view pixels.
    ASSERT_TRUE(chord);
    const auto [p, q] = *chord;
    // The chord is cut far outside the view, so its ends never show on the plate. Ten plate units
    // are 6400 pixels, which puts these two ends several thousand pixels above and below the
    // picture.
    EXPECT_LT(std::min(p.y, q.y), -1000);
    EXPECT_GT(std::max(p.y, q.y), 1600);
    // Finds how far along the chord the view's bottom edge (y = 640, plate y = 0) lies, then reads
    // x there. The result is the same whichever end the function returns first.
    const double f = (640 - p.y) / (q.y - p.y);
    EXPECT_NEAR(p.x + f * (q.x - p.x), 86.5, 0.2);
    // Exactly vertical and exactly horizontal lines are drawn too.
    chord = annotationChord(1, 0, -0.5, 640, 640);
    ASSERT_TRUE(chord);
    EXPECT_NEAR(chord->first.x, 320, 1e-9);
    EXPECT_NEAR(chord->second.x, 320, 1e-9);
    chord = annotationChord(0, -4, 1, 640, 640);
    ASSERT_TRUE(chord);
    // From -4y + 1 = 0 follows y = 0.25 in plate units. View y runs downwards, so the line is
    // drawn at 640 - 160 = 480.
    EXPECT_NEAR(chord->first.y, 480, 1e-9);
    // The end points lie on the circle of radius 10 plate units.
    chord = annotationChord(-3.2, -3.1705, 4, 640, 640);
    ASSERT_TRUE(chord);
    // Undoes the view mapping before measuring: the circle is centred on the plate's lower left
    // corner, which is the view point (0, 640), not on the middle of the plate.
    for (Point e : { chord->first, chord->second })
        EXPECT_NEAR(std::hypot(e.x / 640, (640 - e.y) / 640), 10, 1e-9);
    // A line farther than 10 units misses the circle and is not drawn; so is a degenerate one.
    EXPECT_FALSE(annotationChord(1, 0, -11, 640, 640));
    // With a and b both zero there is no direction to draw in, and finding the line's foot would
    // divide by zero, so the function has to return nothing.
    EXPECT_FALSE(annotationChord(0, 0, 1, 640, 640));
    // Centres: a triple with all components negative names the same point.
    const Point c = annotationCentre(-0.0528, -4, -3.9718, 640, 640);
    // Dividing by the third component cancels the common minus sign: -0.0528 / -3.9718 = 0.0133.
    // The y value, 1.0071, is just over one, so this centre lies some 4.5 pixels above the view's
    // top edge; centres off the plate are mapped like others and not clipped.
    EXPECT_NEAR(c.x, 0.0133 * 640, 0.05);
    EXPECT_NEAR(c.y, 640 - 1.0071 * 640, 0.1);
    const Point origin = annotationCentre(0, 0, 4, 640, 640);
    EXPECT_NEAR(origin.x, 0, 1e-12);
    EXPECT_NEAR(origin.y, 640, 1e-12);
}

// --- the data ----------------------------------------------------------------

struct ClassRow {
    // Index into samplerGroups(), from 0 to 16. It is not a slot number.
    int plate;
    ElementKind kind;
    const char* name;
    // Number of marks, not of values: the data holds three doubles for one mark, so the test
    // expects 3 * count of them.
    int count;
    std::array<float, 3> colour;
    // A line passes if it lies within one degree of one of these, counted modulo 180.
    std::vector<double> directions; // degrees, lines only
};

// The rows must stay in plate order and, within a plate, in the order of the plate's classes,
// because the test walks them with one running index and a swapped pair fails as two mismatches.
// Plate 0 has no row since P1 has no marks but its translations.
const std::vector<ClassRow>& expectedClasses()
{
    using K = ElementKind;
    static const std::vector<ClassRow> rows = {
        { 1, K::Rotation, "2", 8, { 0, 0.6f, 0 }, {} }, { 1, K::Rotation, "2", 15, { 0.9f, 0.6f, 0 }, {} },
        { 1, K::Rotation, "2", 8, { 1, 0, 0 }, {} }, { 1, K::Rotation, "2", 12, { 0, 0, 1 }, {} },
        { 2, K::Mirror, "_", 4, { 0, 0, 0.5f }, { 135 } }, { 2, K::Mirror, "_", 3, { 0, 0.4f, 0 }, { 135 } },
        { 3, K::Glide, "_", 4, { 0.9f, 0.9f, 0.8f }, { 0 } }, { 3, K::Glide, "_", 3, { 0, 0, 0 }, { 0 } },
        { 4, K::Mirror, "_", 5, { 0, 0, 0.5f }, { 90 } }, { 4, K::Glide, "_", 5, { 0, 0, 0 }, { 90 } },
        { 5, K::Rotation, "2", 3, { 0, 0.6f, 0 }, {} }, { 5, K::Rotation, "2", 3, { 0.9f, 0.6f, 0 }, {} },
        { 5, K::Rotation, "2", 2, { 1, 0, 0 }, {} }, { 5, K::Rotation, "2", 2, { 0, 0, 1 }, {} },
        { 5, K::Mirror, "_", 2, { 0, 0.4f, 0 }, { 0 } }, { 5, K::Mirror, "_", 5, { 0, 0, 0.5f }, { 90 } },
        { 6, K::Rotation, "2", 8, { 1, 0, 0 }, {} }, { 6, K::Rotation, "2", 4, { 0, 0.6f, 0 }, {} },
        { 6, K::Mirror, "_", 3, { 0, 0.4f, 0 }, { 90 } }, { 6, K::Glide, "_", 2, { 0, 0.4f, 0 }, { 0 } },
        { 6, K::Glide, "_", 1, { 0, 0, 0.5f }, { 0 } },
        { 7, K::Rotation, "2", 31, { 1, 0, 0 }, {} }, { 7, K::Rotation, "2", 30, { 0, 0.6f, 0 }, {} },
        { 7, K::Glide, "_", 9, { 0, 0.4f, 0 }, { 1 } }, { 7, K::Glide, "_", 5, { 0, 0, 0.5f }, { 91 } },
        { 8, K::Rotation, "2", 16, { 1, 0, 0 }, {} }, { 8, K::Rotation, "2", 5, { 0, 0.6f, 0 }, {} },
        { 8, K::Rotation, "2", 4, { 0, 0, 1 }, {} }, { 8, K::Mirror, "_", 3, { 0, 0.4f, 0 }, { 0 } },
        { 8, K::Mirror, "_", 3, { 0, 0, 0.5f }, { 90 } }, { 8, K::Glide, "_", 4, { 0, 0.4f, 0 }, { 90 } },
        { 8, K::Glide, "_", 4, { 0, 0, 0.5f }, { 0 } },
        { 9, K::Rotation, "4", 8, { 0, 0.6f, 0 }, {} }, { 9, K::Rotation, "4", 8, { 0, 0, 1 }, {} },
        { 9, K::Rotation, "2", 25, { 1, 0, 0 }, {} },
        { 10, K::Rotation, "4", 8, { 0, 0.6f, 0 }, {} }, { 10, K::Rotation, "4", 8, { 0, 0, 1 }, {} },
        { 10, K::Rotation, "2", 9, { 1, 0, 0 }, {} }, { 10, K::Mirror, "_", 8, { 0, 0, 0.5f }, { 0, 90 } },
        { 10, K::Mirror, "_", 14, { 0, 0.4f, 0 }, { 45, 135 } }, { 10, K::Glide, "_", 6, { 0.5f, 0, 0 }, { 0, 90 } },
        { 11, K::Rotation, "4", 16, { 0, 0.6f, 0 }, {} }, { 11, K::Rotation, "2", 25, { 0, 0, 1 }, {} },
        { 11, K::Mirror, "_", 10, { 0, 0.4f, 0 }, { 0, 90 } }, { 11, K::Glide, "_", 8, { 0.5f, 0, 0 }, { 0, 90 } },
        { 11, K::Glide, "_", 16, { 0, 0, 0.5f }, { 45, 135 } },
        { 12, K::Rotation, "3", 8, { 0, 0.6f, 0 }, {} }, { 12, K::Rotation, "3", 9, { 0, 0, 1 }, {} },
        { 12, K::Rotation, "3", 10, { 1, 0, 0 }, {} },
        { 13, K::Rotation, "3", 8, { 0, 0.6f, 0 }, {} }, { 13, K::Rotation, "3", 9, { 0, 0, 1 }, {} },
        { 13, K::Rotation, "3", 10, { 1, 0, 0 }, {} },
        { 13, K::Mirror, "_", 20, { 0.9f, 0.9f, 0.9f }, { 36, 96, 156 } },
        { 13, K::Glide, "_", 20, { 0, 0.5f, 0 }, { 36, 96, 156 } },
        { 14, K::Rotation, "3", 9, { 0, 0.6f, 0 }, {} }, { 14, K::Rotation, "3", 24, { 0, 0, 1 }, {} },
        { 14, K::Mirror, "_", 11, { 0, 0, 0.5f }, { 29, 89, 149 } },
        { 14, K::Glide, "_", 14, { 0, 0, 0.5f }, { 29, 89, 149 } },
        { 15, K::Rotation, "6", 10, { 0, 0.6f, 0 }, {} }, { 15, K::Rotation, "3", 17, { 0, 0, 1 }, {} },
        { 15, K::Rotation, "2", 26, { 1, 0, 0 }, {} },
        { 16, K::Rotation, "6", 4, { 0, 0.6f, 0 }, {} }, { 16, K::Rotation, "3", 9, { 0, 0, 1 }, {} },
        { 16, K::Rotation, "2", 12, { 1, 0, 0 }, {} }, { 16, K::Mirror, "_", 12, { 0, 0, 0.5f }, { 30, 90, 150 } },
        { 16, K::Mirror, "_", 9, { 0.4f, 0, 0 }, { 0, 60, 120, 150 } },
        { 16, K::Glide, "_", 12, { 0, 0, 0.5f }, { 30, 90, 150 } },
        { 16, K::Glide, "_", 7, { 0.5f, 0, 0 }, { 0, 60, 120 } },
    };
    return rows;
}

double lineDirection(const double* t)
{
    double deg = std::atan2(-t[0], t[1]) * 180 / kPi;
    deg = std::fmod(deg + 360, 180);
    return deg;
}

double angleGap(double x, double y)
{
    const double d = std::fmod(std::abs(x - y), 180);
    return std::min(d, 180 - d);
}

TEST(SamplerData, ClassesCountsColoursAndDirections)
{
    size_t row = 0;
    int triples = 0, classes = 0;
    for (int plate = 0; plate < 17; ++plate) {
        const auto& d = sampler::plateDescription(plate);
        EXPECT_TRUE(d.closed) << plate;
        for (const auto& cls : d.classes) {
            // Stops the test before the table is read past its end, should the plates hold more
            // classes than there are rows. The opposite case, rows left over, is caught by the
            // last check of this test.
            ASSERT_LT(row, expectedClasses().size());
            const ClassRow& want = expectedClasses()[row++];
            SCOPED_TRACE(std::string(sampler::samplerGroups()[size_t(plate)].infix) + " class " + std::to_string(classes));
            EXPECT_EQ(want.plate, plate);
            EXPECT_EQ(cls.kind, want.kind);
            EXPECT_EQ(cls.name, want.name);
            EXPECT_EQ(cls.colour, want.colour);
            // An assertion and not an expectation, because the loop below indexes the triples by
            // the expected count and would otherwise run past a shorter list.
            ASSERT_EQ(int(cls.triples.size()), 3 * want.count);
            ++classes;
            triples += want.count;
            std::set<long> seenDirections;
            for (int i = 0; i < want.count; ++i) {
                const double* t = &cls.triples[size_t(3 * i)];
                // A triple can be multiplied by any nonzero number without changing the point or
                // line it names. The data fixes that freedom by making the component of largest
                // size 4 or -4, as in (0.046, 0.9836, 4).
                EXPECT_NEAR(std::max({ std::abs(t[0]), std::abs(t[1]), std::abs(t[2]) }), 4, 1e-12);
                if (cls.kind == ElementKind::Rotation)
                    continue;
                EXPECT_NE(t[1], 0);
                // Every line passes near the plate, far inside the circle the chords are cut from.
                EXPECT_LE(std::abs(t[2]) / std::hypot(t[0], t[1]), sampler::kLineReach);
                // The search starts from 180, more than angleGap can return, and keeps the nearest
                // listed direction. A line of P3m1 at 96.4 degrees, for example, is 60.4 from 36,
                // 0.4 from 96 and 59.6 from 156, so it passes with 0.4.
                const double dir = lineDirection(t);
                double best = 180;
                for (double w : want.directions)
                    best = std::min(best, angleGap(dir, w));
                EXPECT_LT(best, 1.0) << "direction " << dir;
            }
        }
    }
    // The triples are summed from the table's own counts, so this total also guards the table: a
    // count changed together with the data still fails here until the total is changed on purpose.
    EXPECT_EQ(classes, 68);
    EXPECT_EQ(triples, 655);
    EXPECT_EQ(row, expectedClasses().size());
}

// The pattern book's first element of every class, in class order.
const std::vector<std::array<double, 3>>& bookFirstTriples()
{
    // One row for each row of expectedClasses(), in the same order, so adding a class means adding
    // a row to both. A centre is (x w, y w, w) and a line is (a, b, c); the first row is therefore
    // the point (0.0115, 0.2459).
    static const std::vector<std::array<double, 3>> rows = {
        { 0.046, 0.9836, 4 }, { 0, 0, 4 }, { 0.5535, 0.9824, 4 }, { -0.5568, -4, -3.9729 },          // P2
        { -3.2, -3.1705, 4 }, { 4, 3.9631, -1.948 },                                                  // Pm
        { -0.0093, -4, 3.459 }, { -0.0093, -4, 0.9098 },                                              // Pg
        { 4, -0.012, -0.9777 }, { 4, -0.012, -0.5826 },                                               // Cm
        { 0.5381, 0.8133, 4 }, { 0.5323, 2.6301, 4 }, { 2.7526, 0.8204, 4 }, { 1.2705, 2.6325, 4 },  // Pmm
        { 0.0128, -4, 0.8115 }, { 4, 0.0128, -0.5407 },
        { 0.3773, 0.9647, 4 }, { 0.3679, 2.053, 4 }, { 4, 0.0343, -0.9368 }, { 0.0343, -4, 0.9614 }, // Pmg
        { 0.0343, -4, 2.0499 },
        { 0.0366, 1.9205, 4 }, { 3.0268, 0.7237, 4 }, { 0.0915, -4, 0.8654 }, { 4, 0.0915, -0.4509 }, // Pgg
        { 0.3867, 0.4158, 4 }, { 0.9167, 3.1271, 4 }, { 0.9214, 2.0435, 4 }, { 0.0175, -4, 3.123 },   // Cmm
        { 4, 0.0175, -0.9303 }, { 4, 0.0175, -0.3885 }, { 0.0175, -4, 0.4141 },
        { 0.7274, 0.7849, 4 }, { 3.2967, 0.7707, 4 }, { 0.3157, 3.7848, 4 },                          // P4
        { 0.3394, 0.4347, 4 }, { 3.5972, 0.4205, 4 }, { 0.8942, 3.1472, 4 }, { -0.0174, -4, 0.4362 }, // P4m
        { -3.1402, -3.1129, 4 }, { 4, -0.0174, -0.8805 },
        { 0.5949, 0.6618, 4 }, { 0.1241, 3.8983, 4 }, { 4, 0.0102, -1.0591 }, { 0.0102, -4, 0.6603 }, // P4g
        { 4, -3.9796, 0.5249 },
        { 0.8, 1.23, 4 }, { 2.35, 1.69, 4 }, { 1.98, 0.12, 4 },                                       // P3
        { 2.59, 0.84, 4 }, { 0.98, 1.56, 4 }, { 2.41, 2.59, 4 }, { -1.79, -4, 2 }, { 2.9, -4, 1.32 }, // P3m1
        { 0.76, 1.72, 4 }, { 1.55, 0.3, 4 }, { -2.38, -4, 2.17 }, { 2.24, -4, 2 },                    // P31m
        { 0.91, 1.13, 4 }, { 2.89, 2.15, 4 }, { 1.44, 0.62, 4 },                                      // P6
        { 0.77, 0.83, 4 }, { 1.8, 3.83, 4 }, { 1.81, 0.84, 4 }, { -2.29, -4, 2.47 }, { 0.02, -4, 0.83 }, // P6m
        { 4, 0.02, -0.26 }, { 4, -2.29, 0.73 },
    };
    return rows;
}

// Each class begins with the element the pattern book lists first, to the
// book's two decimals (a plate is 640 pixels: 0.003 is two of them), with
// the book's sign. P2 keeps only its first class's: its four first centres
// fit no lattice (B1 - B2 - B3 + B4 must be a lattice vector, and with the
// doubled differences that makes one 0.04 long, which would put hundreds of
// half-turn centres on the plate).
TEST(SamplerData, EveryClassStartsAtTheBooksFirstElement)
{
    size_t row = 0;
    for (int plate = 0; plate < 17; ++plate) {
        const auto& d = sampler::plateDescription(plate);
        // The running index advances in the loop header, so the early continue for P2 below still
        // moves on to the next book row. Advancing it at the end of the body would shift the
        // comparison for the plates that follow.
        for (size_t k = 0; k < d.classes.size(); ++k, ++row) {
            ASSERT_LT(row, bookFirstTriples().size());
            const auto& cls = d.classes[k];
            const auto& want = bookFirstTriples()[row];
            const double* t = cls.triples.data();
            SCOPED_TRACE(std::string(sampler::samplerGroups()[size_t(plate)].infix) + " B" + std::to_string(k + 1));
            // A triple and its negative name the same element, so the position checks below cannot
            // tell them apart. The dot product can: it is positive only when both point the same
            // way, as for P2's fourth class, which the book gives with all three components
            // negative.
            EXPECT_GT(t[0] * want[0] + t[1] * want[1] + t[2] * want[2], 0) << "the book's sign";
            // For these three classes only the sign is compared, for the reason given above the
            // test.
            if (plate == 1 && k > 0)
                continue;
            if (cls.kind == ElementKind::Rotation) {
                EXPECT_NEAR(t[0] / t[2], want[0] / want[2], 0.003);
                EXPECT_NEAR(t[1] / t[2], want[1] / want[2], 0.003);
            } else {
                // The same line: the book's foot lies on it, the directions agree.
                const double q = want[0] * want[0] + want[1] * want[1];
                // The foot is the point of the line nearest the origin, -c (a, b) / (a² + b²). For
                // (4, 0.0128, -0.5407) that is about (0.1352, 0.0004).
                const double footX = -want[2] * want[0] / q, footY = -want[2] * want[1] / q;
                // Dividing by the length of (a, b) turns the left side of the line's equation into
                // a true distance in plate units. Without it the limit would depend on how the
                // triple is scaled, here by a factor of about four or more.
                EXPECT_LT(std::abs(t[0] * footX + t[1] * footY + t[2]) / std::hypot(t[0], t[1]), 0.003);
                // Two lines can cross at the foot and still be turned against each other, so the
                // distance alone is not enough to call them the same.
                EXPECT_LT(angleGap(lineDirection(t), lineDirection(want.data())), 0.5);
            }
        }
    }
    EXPECT_EQ(row, bookFirstTriples().size());
}

// P6m's second mirror class lists eight lines at 0, 60 and 120 degrees and,
// as the book does, one mirror at 150 degrees.
TEST(SamplerData, P6mSecondMirrorsHoldOneAt150Degrees)
{
    // Index 4 is the fifth class of plate 16, after the three classes of centres and the first
    // class of mirrors.
    const auto& cls = sampler::plateDescription(16).classes[4];
    ASSERT_EQ(cls.triples.size(), 27u);
    int at150 = 0;
    for (size_t i = 0; i < 9; ++i)
        at150 += angleGap(lineDirection(&cls.triples[3 * i]), 150) < 1;
    EXPECT_EQ(at150, 1);
}

// The plate picture drawn at build time is carried onto itself by every
// marked element (but those near the rim, whose maps take most of the plate off it).
TEST(SamplerData, EveryMarkIsASymmetryOfItsPlate)
{
    ensureGuiApp();
    // Starts at 1 because plate 0 has no classes, so there would be nothing to compare.
    for (int plate = 1; plate < 17; ++plate) {
        const auto& g = sampler::samplerGroups()[size_t(plate)];
        const auto& d = sampler::plateDescription(plate);
        const QImage picture(QString::fromStdString(std::string(RODOZIDI_TEST_BUNDLE) + "/" + g.plate));
        ASSERT_FALSE(picture.isNull()) << g.plate;
        const double n = picture.width();
        // Reads the picture at a point in plate units, turning y over because image rows count
        // downwards. There is no range check here: both arguments must lie inside the unit square,
        // which the sample grid and the rim test below see to. The width serves for both axes, so
        // the picture has to be square.
        const auto colourAt = [&](sampler::Vec2 p) { return picture.pixel(int(p.x * n), int((1 - p.y) * n)); };
        for (size_t k = 0; k < d.classes.size(); ++k) {
            const auto& cls = d.classes[k];
            int checked = 0;
            for (size_t i = 0; i < cls.triples.size() / 3; ++i) {
                const double* t = &cls.triples[3 * i];
                sampler::Vec2 point;
                double angle = 0;
                if (cls.kind == ElementKind::Rotation) {
                    point = { t[0] / t[2], t[1] / t[2] };
                } else {
                    const double q = t[0] * t[0] + t[1] * t[1];
                    // Any point on the line would fix a mirror; the foot is used because it always
                    // exists for a line with a direction and is cheap to find.
                    point = { -t[2] * t[0] / q, -t[2] * t[1] / q };
                    angle = std::atan2(-t[0], t[1]);
                }
                // The map works in coordinates measured from the plate's origin, so the origin is
                // taken off the element here and off each sample below, then added back to the
                // mapped point. Line classes are named "_", for which atoi gives 0; only a
                // rotation passes a real order such as 3.
                const auto map = sampler::elementMap(cls.kind, std::atoi(cls.name.c_str()),
                                                     { point.x - d.origin.x, point.y - d.origin.y }, angle, d.first,
                                                     d.second);
                double diff = 0;
                int samples = 0;
                for (int a = 0; a < 24; ++a)
                    for (int b = 0; b < 24; ++b) {
                        // Places 24 by 24 samples in the cells of a grid, at x from about 0.054 to
                        // 0.936 and y from about 0.063 to 0.945. The offsets 0.37 and 0.61 differ
                        // from each other and from one half, so the grid itself has no symmetry
                        // that could make a wrong map look right.
                        const sampler::Vec2 p { 0.04 + 0.92 * (a + 0.37) / 24, 0.04 + 0.92 * (b + 0.61) / 24 };
                        const auto m = map.apply({ p.x - d.origin.x, p.y - d.origin.y });
                        const sampler::Vec2 q { m.x + d.origin.x, m.y + d.origin.y };
                        // A sample mapped off the plate has nothing to be compared with, and
                        // reading its colour would ask for a pixel outside the picture.
                        if (q.x < 0.01 || q.x > 0.99 || q.y < 0.01 || q.y > 0.99)
                            continue;
                        const QRgb x = colourAt(p), y = colourAt(q);
                        diff += std::abs(qRed(x) - qRed(y)) + std::abs(qGreen(x) - qGreen(y)) + std::abs(qBlue(x) - qBlue(y));
                        ++samples;
                    }
                // An element near the rim maps most of the plate off it.
                if (samples < 20)
                    continue;
                ++checked;
                // The difference sums three channels, so 24 allows an average of 8 levels in a
                // channel. Exact equality is out of reach, since the mapped point is cut down to a
                // whole pixel and may land just across a colour edge.
                EXPECT_LT(diff / samples, 24) << g.infix << " B" << k + 1 << " element " << i;
            }
            // Without this a class whose elements were all passed over would succeed without a
            // single comparison.
            EXPECT_GT(checked, 0) << g.infix << " B" << k + 1;
        }
    }
}

// --- the sheet on screen -------------------------------------------------------

class SamplerScreenTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        LocalizedStrings::setLanguage("en");
        UserDefaults::installStandard(defaults);
    }
    // The script was built on a reference to the window and so goes before it. The standard
    // defaults are global: taking them out here keeps this test's store from leaking into the next
    // one.
    void TearDown() override
    {
        sheet.reset();
        script.reset();
        window.reset();
        UserDefaults::installStandard(nullptr);
        VirtualTimeTest::TearDown();
    }
    // Builds the sheet in its own 1024 by 768 coordinates in both cases; only the enclosing screen
    // view is transformed. Tests therefore give points in sheet coordinates and convert them with
    // onScreen(), which works for the phone as well.
    void make(bool phone)
    {
        const Size canvas = phone ? Size { 320, 667 } : Size { 1024, 768 };
        window = std::make_unique<Window>(canvas, !phone);
        window->resize(int(canvas.width), int(canvas.height));
        View& root = *window->rootView();
        root.setBackgroundColor(Color::black());
        screen = View::make(Rect { 0, 0, 1024, 768 });
        screen->setBackgroundColor(Color::black());
        sheet = std::make_shared<SamplerButtons>(Rect { 0, 0, 1024, 768 }, host);
        screen->addSubview(sheet);
        // A phone shows the sheet on its side, scaled to fit.
        if (phone) {
            // After the quarter turn the sheet's 768 runs across the phone's width of 320 and its
            // 1024 along the height of 667. The smaller ratio, 320 / 768 = 0.417, wins over 0.651,
            // so the sheet fills the width and takes about 427 of the height.
            const double scale = std::min(320.0 / 768, 667.0 / 1024);
            screen->setCenter(root.bounds().center());
            screen->setTransform(AffineTransform::makeScale(scale, scale).rotatedBy(kPi / 2));
        }
        root.addSubview(screen);
        script = std::make_unique<TouchScript>(*window);
    }
    // Where a point of the sheet lies in the window.
    Point onScreen(Point p) const { return sheet->convertPoint(p, nullptr); }
    Point centreOf(const View& v) const { return v.convertRect(v.bounds(), nullptr).center(); }
    // Counts how often the sheet's current backdrop, sheet->sample, appears among its direct
    // subviews: one while a plate is open or moving.
    int backdrops() const
    {
        int n = 0;
        for (const auto& v : sheet->subviews())
            n += v == sheet->sample;
        return n;
    }
    // Finds the class buttons by their title, since the close button has none. Giving the close
    // button a title would make it count as a class here and hide it from closeButton(). With no
    // panel on screen the list is empty.
    std::vector<std::shared_ptr<Button>> toggles() const
    {
        std::vector<std::shared_ptr<Button>> out;
        if (!sheet->infoPanel)
            return out;
        visitViews(*sheet->infoPanel, [&](View& v) {
            if (auto* b = dynamic_cast<Button*>(&v); b && !b->currentTitle().empty())
                out.push_back(std::static_pointer_cast<Button>(b->shared_from_this()));
        });
        return out;
    }
    // Needs an open plate: unlike toggles() it does not test infoPanel before using it. The result
    // is null when the panel holds no untitled button, so tests that tap it repeatedly assert it
    // first or have just opened a plate.
    std::shared_ptr<Button> closeButton() const
    {
        std::shared_ptr<Button> found;
        visitViews(*sheet->infoPanel, [&](View& v) {
            if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle().empty())
                found = std::static_pointer_cast<Button>(b->shared_from_this());
        });
        return found;
    }
    void shoot(const std::string& name) { window->renderFrame().save(QString::fromStdString((samplerShotFolder() / name).string())); }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    RecordingSamplerHost host;
    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
    std::shared_ptr<View> screen;
    std::shared_ptr<SamplerButtons> sheet;
};

TEST_F(SamplerScreenTest, SlotTransformCoversItsSquare)
{
    make(false);
    // An open plate is 640 wide with its corner at (30, 90), so its centre is (350, 410). Slot 0
    // is 146 wide with its centre at (110, 175). The scale is 146 / 640 = 0.228125, and as scaling
    // happens about the view's centre, the shift is simply the difference of the centres, (-240,
    // -235).
    const AffineTransform t0 = sheet->trafoFromRect(samplerSlotRect(0));
    EXPECT_NEAR(t0.a, 0.228125, 1e-9);
    EXPECT_NEAR(t0.d, 0.228125, 1e-9);
    EXPECT_NEAR(t0.tx, -240, 1e-9);
    EXPECT_NEAR(t0.ty, -235, 1e-9);
    // Every plate view, while closed, covers exactly its slot.
    for (int s = 0; s < 20; ++s) {
        // The list of plate views is indexed by slot, not by plate, and holds a null entry where a
        // slot is empty.
        if (samplerSlotEmpty(s)) {
            EXPECT_FALSE(sheet->sandwiches[size_t(s)]) << s;
            continue;
        }
        const Rect shown = sheet->sandwiches[size_t(s)]->frame();
        const Rect slot = samplerSlotRect(s);
        EXPECT_NEAR(shown.origin.x, slot.origin.x, 1e-6) << s;
        EXPECT_NEAR(shown.origin.y, slot.origin.y, 1e-6) << s;
        EXPECT_NEAR(shown.size.width, 146, 1e-6) << s;
    }
}

TEST_F(SamplerScreenTest, EscapeClosesAnOpenPlateThenTheBook)
{
    for (const bool phone : { false, true }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        // The host belongs to the fixture and outlives the window that make() replaces, so its
        // count would carry over from the tablet round.
        host.hideArtCalls = 0;
        make(phone);
        script->tap(onScreen({ 260, 110 })); // P2
        advance(0.2);
        script->key(Qt::Key_Escape); // while it opens: it opens first
        EXPECT_EQ(host.hideArtCalls, 0);
        // Together with the 0.2 seconds above this makes 1.4, enough for the opening to finish.
        // The key pressed meanwhile was dropped and not stored, or the plate would now be closing.
        advance(1.2);
        ASSERT_EQ(sheet->state(), SamplerState::Open);
        script->key(Qt::Key_Escape);
        EXPECT_EQ(sheet->state(), SamplerState::Closing);
        EXPECT_EQ(host.hideArtCalls, 0) << "the plate closes, not the book";
        advance(1.3);
        EXPECT_EQ(sheet->state(), SamplerState::Closed);
        script->key(Qt::Key_Escape);
        EXPECT_EQ(host.hideArtCalls, 1);
        // Fading out with its screen, the sheet leaves the key alone.
        screen->setAlpha(0);
        script->key(Qt::Key_Escape);
        EXPECT_EQ(host.hideArtCalls, 1);
    }
}

// Opening and closing are one state machine: taps while a plate moves change
// nothing and never leave a second backdrop.
TEST_F(SamplerScreenTest, TransitionsIgnoreTaps)
{
    make(false);
    script->tap(onScreen({ 190, 150 }));
    // This point is inside slot 9, which holds no plate; the tap before it fell in the gap between
    // two slots. Both must leave the sheet closed, but they are turned away for different reasons.
    script->tap(onScreen({ 700, 300 }));
    EXPECT_EQ(sheet->state(), SamplerState::Closed);
    EXPECT_EQ(sheet->subviews().size(), 1u); // the Home button

    script->tap(onScreen({ 260, 110 })); // P2
    EXPECT_EQ(sheet->state(), SamplerState::Opening);
    EXPECT_EQ(sheet->openSlot(), 1);
    // Calls the method directly, because a tap might be swallowed by a view on top. The guard has
    // to be in selectSample and deselectSample themselves, not just in the handling of touches.
    sheet->selectSample(19, samplerSlotRect(19));
    advance(0.5);
    sheet->deselectSample();
    EXPECT_EQ(sheet->openSlot(), 1);
    EXPECT_EQ(backdrops(), 1);
    advance(0.6);
    // By 1.1 seconds the marks have been put into the moving plate as its second subview, though
    // the sheet reports Open only later. Their place in that list matters because it settles what
    // is drawn above and below them.
    EXPECT_EQ(sheet->anot->superview(), sheet->activeSandwich.get());
    EXPECT_EQ(sheet->activeSandwich->subviews()[1], sheet->anot);
    advance(0.35);
    EXPECT_EQ(sheet->state(), SamplerState::Open);
    EXPECT_TRUE(sheet->activeSandwich->transform().isIdentity());
    EXPECT_EQ(toggles().size(), 4u);

    // A tap on the backdrop or a panel opens no other plate.
    script->tap(onScreen({ 500, 750 }));
    script->tap(onScreen({ 800, 200 }));
    EXPECT_EQ(sheet->openSlot(), 1);

    script->tap(centreOf(*closeButton()));
    EXPECT_EQ(sheet->state(), SamplerState::Closing);
    // Closing turns away a new plate just as opening does. If this call got through, openSlot
    // would change while the views of the old plate were still moving back.
    sheet->selectSample(0, samplerSlotRect(0));
    advance(0.6);
    script->tap(onScreen({ 40, 105 }));
    EXPECT_EQ(sheet->openSlot(), 1);
    advance(0.8);
    EXPECT_EQ(sheet->state(), SamplerState::Closed);
    EXPECT_EQ(sheet->subviews().size(), 1u);
    // Compares the transforms exactly: after the round trip the plate must have the very transform
    // it started with, so that repeated opening cannot make it drift from its slot.
    EXPECT_EQ(sheet->sandwiches[1]->transform(), sheet->trafoFromRect(samplerSlotRect(1)));

    // The same plate opens again with every class hidden; Home reaches the host.
    script->tap(onScreen({ 260, 110 }));
    advance(1.4);
    EXPECT_EQ(sheet->state(), SamplerState::Open);
    for (const auto& cls : sheet->anot->groupData)
        EXPECT_EQ(cls->visible, 0);
    script->tap(centreOf(*closeButton()));
    advance(1.3);
    script->tap(centreOf(*sheet->homeButton()));
    EXPECT_EQ(host.hideArtCalls, 1);
}

TEST_F(SamplerScreenTest, PanelsOfEveryGroup)
{
    make(false);
    // Chosen for their class counts: slot 0 shows P1 with no class buttons at all, slot 19 has
    // seven classes and slot 5 has six, which start at different heights.
    for (int s : { 0, 8, 19, 5 }) {
        sheet->selectSample(s, samplerSlotRect(s));
        advance(1.4);
        const auto rows = toggles();
        const size_t classes = sheet->anot->groupData.size();
        EXPECT_EQ(rows.size(), classes) << s;
        ASSERT_TRUE(closeButton()) << s;
        EXPECT_EQ(closeButton()->frame(), (Rect { 219, 673, 70, 70 }));
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k]->tag, int(k));
            // Rows are 60 apart. Seven classes start 20 higher to make room: the seventh then
            // begins at 265 + 360 = 625, while a sixth row counted from 285 begins at 585.
            EXPECT_EQ(rows[k]->superview()->frame().origin.y, (classes == 7 ? 265 : 285) + 60.0 * double(k));
        }
        // Pressing a class's button twice returns it to its first look.
        if (!rows.empty()) {
            script->tap(centreOf(*rows[0]));
            EXPECT_EQ(sheet->anot->groupData[0]->visible, 1);
            EXPECT_TRUE(rows[0]->isSelected());
            script->tap(centreOf(*rows[0]));
            EXPECT_EQ(sheet->anot->groupData[0]->visible, 0);
            EXPECT_FALSE(rows[0]->isSelected());
        }
        EXPECT_EQ(sheet->anot->groupName, localized(std::string("Vantry_") + sampler::samplerGroups()[size_t(samplerPlateOfSlot(s))].infix + "_Group"));
        sheet->deselectSample();
        // The wait is needed before the next round, since selectSample does nothing while a plate
        // is still closing and the checks would then look at the wrong plate.
        advance(1.3);
    }
}

// Every plate opened with all its classes shown; the discs sit where the data put them.
TEST_F(SamplerScreenTest, AnnotatedPlates)
{
    make(false);
    shoot("sheet.png");
    for (int s = 0; s < 20; ++s) {
        if (samplerSlotEmpty(s))
            continue;
        sheet->selectSample(s, samplerSlotRect(s));
        advance(1.4);
        for (const auto& b : toggles())
            script->tap(centreOf(*b));
        const QImage frame = window->renderFrame();
        const int plate = samplerPlateOfSlot(s);
        frame.save(QString::fromStdString((samplerShotFolder() / ("plate_" + std::string(sampler::samplerGroups()[size_t(plate)].infix) + ".png")).string()));
        // The last class of centres is drawn on top: its discs show its colour left of the digit.
        const auto& data = sheet->anot->groupData;
        // Runs backwards to the last class of type 1, the centres, and stops after it. Discs of
        // earlier classes may be partly covered by later ones, so their pixels would prove
        // nothing. Plates with lines only, and P1, pass through with just their picture saved.
        for (auto it = data.rbegin(); it != data.rend(); ++it) {
            if ((*it)->type != 1)
                continue;
            int checked = 0;
            for (int i = 0; i < (*it)->count; ++i) {
                const Point c = annotationCentre((*it)->coordsn[size_t(3 * i)], (*it)->coordsn[size_t(3 * i + 1)],
                                                 (*it)->coordsn[size_t(3 * i + 2)], 640, 640);
                if (c.x < 110 || c.x > 530 || c.y < 110 || c.y > 530) // the mask darkens the rim
                    continue;
                // The mask above may darken the disc, never change its hue.
                const Color col = (*it)->color;
                // Adds the open plate's corner (30, 90), then steps 11 left and 3 down to stay on
                // the disc but off its digit. A centre at (320, 320) in the view is read at (339,
                // 413) in the frame.
                const Rgba px = pixelAt(frame, 30 + c.x - 11, 90 + c.y + 3);
                const int got[3] = { px.r, px.g, px.b };
                const float want[3] = { col.r, col.g, col.b };
                for (int ch = 0; ch < 3; ++ch) {
                    // A channel that is absent from the colour must stay nearly dark, and one that
                    // is present must keep at least 60 percent of its strength. For the green of
                    // 0.6 that means more than 0.6 * 0.6 * 255 = 91.8.
                    if (want[ch] == 0)
                        EXPECT_LT(got[ch], 50) << s << " centre " << i << " channel " << ch;
                    else
                        EXPECT_GT(got[ch], 0.6 * want[ch] * 255) << s << " centre " << i << " channel " << ch;
                }
                ++checked;
            }
            EXPECT_GT(checked, 0) << s;
            break;
        }
        sheet->deselectSample();
        advance(1.3);
    }
}

// Every class of marks reads on its plate: all along its edge, where a mark
// meets the plate, the pixels it changed include some with a contrast of at
// least 3:1 against the plate pixel beneath them (the halo on a plate of the
// mark's own colour).
TEST_F(SamplerScreenTest, EveryClassOfMarksStandsOutFromItsPlate)
{
    make(false);
    const auto luminance = [](QRgb c) { return relativeLuminance(qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0); };
    for (int s = 0; s < 20; ++s) {
        if (samplerSlotEmpty(s))
            continue;
        sheet->selectSample(s, samplerSlotRect(s));
        advance(1.4);
        const QImage bare = window->renderFrame().convertToFormat(QImage::Format_RGB32);
        const auto buttons = toggles();
        const std::string group = sampler::samplerGroups()[size_t(samplerPlateOfSlot(s))].infix;
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            SCOPED_TRACE(testing::Message() << group << " class " << k << " \"" << buttons[k]->currentTitle() << "\"");
            script->tap(centreOf(*buttons[k]));
            const QImage marked = window->renderFrame().convertToFormat(QImage::Format_RGB32);
            // Hides the class again, so the next one is compared with the same bare frame and
            // measured alone.
            script->tap(centreOf(*buttons[k]));
            // 8 by 8 cells of the plate's middle, clear of the darkened rim.
            constexpr int kCell = 8;
            int cells = 0, reading = 0;
            // The measured square runs from (140, 200) to (560, 620) in the frame. Its side of 420
            // holds 52 whole cells; the loop condition drops the half cell left over.
            for (int cy = 90 + 110; cy + kCell <= 90 + 530; cy += kCell)
                for (int cx = 30 + 110; cx + kCell <= 30 + 530; cx += kCell) {
                    int changed = 0;
                    // One is the contrast of a colour with itself and so the lowest possible
                    // value. A cell counts as readable if a single changed pixel in it reaches 3.
                    double best = 1;
                    for (int y = cy; y < cy + kCell; ++y)
                        for (int x = cx; x < cx + kCell; ++x) {
                            const QRgb a = bare.pixel(x, y), b = marked.pixel(x, y);
                            const int diff = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                        std::abs(qBlue(a) - qBlue(b)) });
                            // Small differences, such as the faint outer pixels of a smoothed
                            // edge, do not count as part of the mark.
                            if (diff < 24)
                                continue;
                            ++changed;
                            best = std::max(best, contrastRatio(luminance(a), luminance(b)));
                        }
                    // The mark's edge: cells it covers in part.
                    if (changed < 8 || changed > kCell * kCell - 8)
                        continue;
                    ++cells;
                    reading += best >= 3;
                }
            // Also protects the division below, which would have no cells to divide by.
            ASSERT_GT(cells, 0) << "the class draws something in the plate's middle";
            EXPECT_GE(double(reading) / cells, 0.9) << reading << " of " << cells << " cells of the mark stand out 3:1";
        }
        if (s == 19 || s == 16 || s == 5 || s == 17) {
            // The classes were hidden again after their measurement, so one more tap on each
            // button shows them together for the picture.
            for (const auto& b : buttons)
                script->tap(centreOf(*b));
            shoot("halo_" + group + ".png");
        }
        sheet->deselectSample();
        advance(1.3);
    }
}

// The factory holds coordinates in single precision and starts every class hidden;
// the data methods only append, so the caller clears first.
TEST_F(SamplerScreenTest, DataMethodsAppendHiddenClasses)
{
    struct Closer final : SampleCloser {
        void deselectSample() override {}
    } closer;
    SymmetryAnnotation anot(Rect { 0, 0, 640, 640 }, closer);
    const double coords[] = { 0.046, 0.9836, 4, -0.0528, -4, -3.9718 };
    // The count is given in triples, so 2 makes the method take six values. It must match the
    // array, as a bare pointer carries no length.
    const auto entry = anot.createEntry(coords, 2, Color { 0, 0.6f, 0, 1 }, "2", "Corner", 1);
    ASSERT_EQ(entry->coordsn.size(), 6u);
    EXPECT_EQ(entry->coordsn[1], 0.9836f);
    EXPECT_EQ(entry->visible, 0);
    EXPECT_EQ(entry->count, 2);
    EXPECT_EQ(entry->type, 1);

    anot.setDataP1();
    EXPECT_TRUE(anot.groupData.empty());
    EXPECT_EQ(anot.groupName, localized("Vantry_P1_Group"));
    EXPECT_EQ(anot.groupHeader, localized("Vantry_P1_Head"));
    EXPECT_EQ(anot.groupDescription, localized("Vantry_P1_Text"));
    anot.setDataP2();
    // The second call shows that nothing is cleared: P2's four classes are there twice, and entry
    // 4 repeats entry 0.
    anot.setDataP2();
    ASSERT_EQ(anot.groupData.size(), 8u);
    EXPECT_EQ(anot.groupData[4]->coordsn, anot.groupData[0]->coordsn);
    EXPECT_EQ(anot.groupData[1]->label, localized("Vantry_P2_B2"));
    // setupGroup starts again from an empty list.
    anot.setupGroup(6);
    EXPECT_EQ(anot.groupData.size(), 5u);
    EXPECT_EQ(anot.groupData[4]->count, 1);
    // The argument is a slot number: slot 13 is empty and so leaves no classes, whereas plate 13
    // has five.
    anot.setupGroup(13);
    EXPECT_TRUE(anot.groupData.empty());
}

// Every headline, group name and class caption fits its box in both languages.
TEST_F(SamplerScreenTest, TextsFitTheirBoxes)
{
    const QFontMetricsF headline(Font::named("Papyrus", 42).qfont());
    const QFontMetricsF name(Font::systemFont(36).qfont());
    // The captions are measured in the font a new label has by default, so a change of that
    // default is covered here as well.
    const QFontMetricsF caption(Label().font().qfont());
    for (const char* language : { "en", "de" }) {
        LocalizedStrings::setLanguage(language);
        for (const auto& g : sampler::samplerGroups()) {
            const std::string key = std::string("Vantry_") + g.infix;
            SCOPED_TRACE(std::string(language) + " " + key);
            // A text that comes back equal to its key counts as missing. Without this check a
            // short key would pass the width test although nothing had been translated.
            EXPECT_NE(localized(key + "_Head"), key + "_Head");
            EXPECT_LT(headline.horizontalAdvance(QString::fromStdString(localized(key + "_Head"))), 650 - 16);
            EXPECT_LT(name.horizontalAdvance(QString::fromStdString(localized(key + "_Group"))), 290 - 16);
            EXPECT_NE(localized(key + "_Text"), key + "_Text");
            for (size_t k = 1; k <= g.classes.size(); ++k) {
                const std::string label = localized(key + "_B" + std::to_string(k));
                EXPECT_NE(label, key + "_B" + std::to_string(k));
                EXPECT_LT(caption.horizontalAdvance(QString::fromStdString(label)), 200) << label;
            }
        }
    }
    // The language is a global setting, so it is put back for tests that do not use this fixture.
    LocalizedStrings::setLanguage("en");
}

// Lines alone: a mirror's pixels carry its colour along the whole chord across the plate.
TEST(SamplerDrawing, MirrorLinesCrossThePlate)
{
    ensureGuiApp();
    struct Closer final : SampleCloser {
        void deselectSample() override {}
    } closer;
    const auto anot = std::make_shared<SymmetryAnnotation>(Rect { 0, 0, 640, 640 }, closer);
    anot->setupGroup(5); // Pmm: vertical mirrors are the sixth class
    ASSERT_EQ(anot->groupData.size(), 6u);
    auto& mirrors = *anot->groupData[5];
    mirrors.visible = 1;
    QImage image(640, 640, QImage::Format_ARGB32_Premultiplied);
    // Starting from a clear image lets alpha alone tell whether something was painted, with
    // neither plate nor sheet behind the marks.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        anot->drawRect(painter, anot->bounds());
    }
    const auto chord = annotationChord(mirrors.coordsn[0], mirrors.coordsn[1], mirrors.coordsn[2], 640, 640);
    ASSERT_TRUE(chord);
    for (double y : { 10.0, 320.0, 630.0 }) {
        // The chord's ends lie far above and below the image, so x is found by interpolating
        // between them at the wanted height. This works only for lines that are not horizontal, as
        // here, where the ends differ widely in y.
        const double f = (y - chord->first.y) / (chord->second.y - chord->first.y);
        const double x = chord->first.x + f * (chord->second.x - chord->first.x);
        EXPECT_TRUE(colorNear(image, x, y, { 0, 0, 128, 255 }, 10)) << y;
        // Twenty pixels to the right nothing may be painted: the line with its halo must be
        // narrower than that, and the hidden classes must not be drawn.
        EXPECT_EQ(pixelAt(image, x + 20, y).a, 0) << y;
    }
}

TEST_F(SamplerScreenTest, PhoneOpensAndClosesAPlate)
{
    make(true);
    shoot("phone_sheet.png");
    // The same sheet point as on a tablet; onScreen() carries it through the phone's scale and
    // quarter turn. The test thus fails if touches are not converted back correctly on their way
    // to the sheet.
    script->tap(onScreen({ 700, 600 }));
    advance(1.4);
    EXPECT_EQ(sheet->openSlot(), 19);
    EXPECT_EQ(sheet->state(), SamplerState::Open);
    const auto rows = toggles();
    ASSERT_EQ(rows.size(), 7u);
    script->tap(centreOf(*rows[3]));
    EXPECT_EQ(sheet->anot->groupData[3]->visible, 1);
    shoot("phone_plate_P6m.png");
    ASSERT_TRUE(closeButton());
    script->tap(centreOf(*closeButton()));
    advance(1.3);
    EXPECT_EQ(sheet->state(), SamplerState::Closed);
    script->tap(centreOf(*sheet->homeButton()));
    EXPECT_EQ(host.hideArtCalls, 1);
}

} // namespace
} // namespace rodozidi::test
