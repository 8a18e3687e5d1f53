/*
 * Places a plane group's lattice on the unit plate and works out its symmetry maps and its marks.
 * plateDescription looks a plate up in a cache and, on the first request, hands its row of
 * samplerGroups to describe. There the cell size and origin are settled first, because the later
 * steps work in the placed lattice; then the elements' maps are composed until no new one appears,
 * and last the classes are listed as triples. Maps are relative to the lattice origin, while
 * listed elements use plate coordinates, where the plate is the square from 0 to 1.
 */
#include "help/SamplerLattices.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rodozidi::sampler {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-6;
// Centres this far outside the plate are still marked: a disc cut by the edge shows.
constexpr double kMargin = 0.03;

using K = ElementKind;
constexpr std::array<float, 3> kGreen { 0, 0.6f, 0 }, kOrange { 0.9f, 0.6f, 0 }, kRed { 1, 0, 0 }, kBlue { 0, 0, 1 };
constexpr std::array<float, 3> kNavy { 0, 0, 0.5f }, kDarkGreen { 0, 0.4f, 0 }, kPale { 0.9f, 0.9f, 0.9f },
    kDarkRed { 0.4f, 0, 0 }, kCream { 0.9f, 0.9f, 0.8f }, kBlack { 0, 0, 0 }, kMaroon { 0.5f, 0, 0 },
    kMidGreen { 0, 0.5f, 0 };

Vec2 operator+(Vec2 p, Vec2 q) { return { p.x + q.x, p.y + q.y }; }
Vec2 operator-(Vec2 p, Vec2 q) { return { p.x - q.x, p.y - q.y }; }
Vec2 operator*(double s, Vec2 p) { return { s * p.x, s * p.y }; }
double dot(Vec2 p, Vec2 q) { return p.x * q.x + p.y * q.y; }
// Signed area of the parallelogram on p and q. For two unit directions it is the sine of the angle
// between them, so it is zero for parallel lines even when they point opposite ways.
double cross(Vec2 p, Vec2 q) { return p.x * q.y - p.y * q.x; }
double length(Vec2 p) { return std::hypot(p.x, p.y); }
Vec2 unit(double radians) { return { std::cos(radians), std::sin(radians) }; }

// For a line, the point is the foot of the perpendicular from the plate centre, so equal lines
// have equal points; the sign of the direction carries no meaning.
struct Element {
    Vec2 point;     // plate coordinates
    Vec2 direction; // unit, lines only
};

// A and B are the edges of the conventional cell, in which representatives are given; first and
// second are the primitive steps that repeat them. The two pairs differ only in centred groups.
struct Placed {
    Vec2 origin, A, B, first, second;
};

Placed place(const GroupSpec& g, double size, Vec2 origin)
{
    const double t = g.tilt * kPi / 180;
    Placed p;
    p.origin = origin;
    p.A = size * unit(t);
    p.B = (size * g.ratio) * unit(t + g.cellAngle * kPi / 180);
    p.first = p.A;
    // Half the diagonal reaches the cell centre, and B is still a lattice step because 2 * second
    // - first = B. Using B here would miss the centre points of Cm and Cmm.
    p.second = g.centred ? 0.5 * (p.A + p.B) : p.B;
    return p;
}

// The result is relative to the lattice origin; p.origin has to be added to get a plate point.
Vec2 repPoint(const Placed& p, const Representative& r) { return r.u * p.A + r.v * p.B; }
double repAngle(const GroupSpec& g, const Representative& r) { return (g.tilt + r.angle) * kPi / 180; }

bool pointOnPlate(Vec2 q)
{
    return q.x >= -kMargin && q.x <= 1 + kMargin && q.y >= -kMargin && q.y <= 1 + kMargin;
}

// The line meets the plate when the corners' signed distances do not all lie strictly on one side.
// For the vertical line x = 0.3 they are 0.3 and -0.7, so it crosses; for x = 1.2 they are 1.2 and
// 0.2, so it misses.
bool lineMeetsPlate(const Element& e)
{
    const Vec2 n { -e.direction.y, e.direction.x };
    const double c = -dot(n, e.point);
    double lo = 1e9, hi = -1e9;
    for (Vec2 corner : { Vec2 { 0, 0 }, Vec2 { 1, 0 }, Vec2 { 0, 1 }, Vec2 { 1, 1 } }) {
        const double s = dot(n, corner) + c;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    return lo <= kEps && hi >= -kEps;
}

// Every element of a class near the plate, each once.
std::vector<Element> elementsNearPlate(const GroupSpec& g, const ClassSpec& cls, const Placed& p)
{
    // The narrower spacing between lattice rows decides how many steps are needed to cover the
    // area around the plate. A square cell of 0.5 has height 0.5, so n is 5 + 2 = 7 steps each
    // way.
    const double height = std::abs(cross(p.first, p.second)) / std::max(length(p.first), length(p.second));
    const int n = int(std::ceil(2.5 / height)) + 2;
    std::vector<Element> out;
    for (const auto& r : cls.reps) {
        const Vec2 base = repPoint(p, r);
        const Vec2 dir = unit(repAngle(g, r));
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j) {
                const Vec2 q = p.origin + base + double(i) * p.first + double(j) * p.second;
                if (cls.kind == K::Rotation) {
                    // Centres up to a whole plate width outside are kept, so that describe can
                    // fill a class's count with near ones when the plate itself holds too few.
                    if (q.x < -1 || q.x > 2 || q.y < -1 || q.y > 2)
                        continue;
                    bool seen = false;
                    for (const auto& e : out)
                        seen = seen || length(e.point - q) < kEps;
                    if (!seen)
                        out.push_back({ q, {} });
                } else {
                    const Vec2 nrm { -dir.y, dir.x };
                    // Distance from the plate centre across the line. Steps along the line leave
                    // it unchanged, so they all give one foot: with direction (1, 0), both (3,
                    // 0.2) and (7, 0.2) have offset -0.3 and foot (0.5, 0.2).
                    const double offset = dot(nrm, q - Vec2 { 0.5, 0.5 });
                    if (std::abs(offset) > 2)
                        continue;
                    // The foot from the plate centre names the line.
                    const Vec2 foot = Vec2 { 0.5, 0.5 } + offset * nrm;
                    // Without this test a line would be listed once for every lattice step that
                    // runs along it. The cross product ignores the sign of the direction, so a
                    // line met the other way round counts as the same.
                    bool seen = false;
                    for (const auto& e : out)
                        seen = seen || (std::abs(cross(e.direction, dir)) < kEps && length(e.point - foot) < kEps);
                    if (!seen)
                        out.push_back({ foot, dir });
                }
            }
    }
    return out;
}

bool onPlate(const ClassSpec& cls, const Element& e)
{
    // Centres get the margin kMargin around the plate, but a line has to touch the square itself.
    return cls.kind == K::Rotation ? pointOnPlate(e.point) : lineMeetsPlate(e);
}

// Whether every class fits its count on the plate at this cell size.
bool fits(const GroupSpec& g, const Placed& p)
{
    for (const auto& cls : g.classes) {
        const auto all = elementsNearPlate(g, cls, p);
        // The count is an upper limit: fewer elements on the plate still fit, one more does not.
        if (std::count_if(all.begin(), all.end(), [&](const Element& e) { return onPlate(cls, e); }) > cls.count)
            return false;
    }
    return true;
}

// Triples are homogeneous, so a common factor leaves the element the same: (0.25, 0.5, 1) becomes
// (1, 2, 4). The largest magnitude must not be zero; tripleOf ensures this with its 1 for a centre
// and its unit normal for a line.
std::array<double, 3> scaled(std::array<double, 3> t)
{
    const double m = std::max({ std::abs(t[0]), std::abs(t[1]), std::abs(t[2]) });
    for (auto& v : t)
        v *= 4 / m;
    return t;
}

std::array<double, 3> tripleOf(const ClassSpec& cls, const Element& e)
{
    if (cls.kind == K::Rotation)
        return scaled({ e.point.x, e.point.y, 1 });
    // A line is stored as the coefficients of n.x * x + n.y * y + c = 0. The line y = 0.2 with
    // direction (1, 0) gives (0, 1, -0.2), scaled to (0, 4, -0.8).
    const Vec2 n { -e.direction.y, e.direction.x };
    return scaled({ n.x, n.y, -dot(n, e.point) });
}

// The plate point a class's first triple names: a centre, or the foot of a line from the plate origin.
Vec2 firstPoint(const ClassSpec& cls)
{
    const auto& t = cls.first;
    if (cls.kind == K::Rotation)
        return { t[0] / t[2], t[1] / t[2] };
    // The book's normal is not of unit length, so its squared length is divided out. Pg's first
    // triple (-0.0093, -4, 3.459) gives a foot at about (0.002, 0.865).
    const double q = t[0] * t[0] + t[1] * t[1];
    return { -t[2] * t[0] / q, -t[2] * t[1] / q };
}

// How far an element lies from a class's first triple: the distance of the
// centres, or of the book's line's foot from the element's line (lines more
// than a degree apart in direction are far).
double fromFirst(const ClassSpec& cls, const Element& e)
{
    const Vec2 f = firstPoint(cls);
    if (cls.kind == K::Rotation)
        return length(e.point - f);
    // The direction is the triple's normal turned by a right angle, (t[1], -t[0]) for a triple t,
    // made a unit vector so that the cross product below is a sine.
    const Vec2 bookDirection = unit(std::atan2(-cls.first[0], cls.first[1]));
    if (std::abs(cross(bookDirection, e.direction)) > std::sin(kPi / 180))
        return 1e9;
    return std::abs(cross(e.direction, f - e.point));
}

// Distance of the line from the plate's origin corner, not from its centre; describe compares it
// with kLineReach.
double lineReach(const Element& e) { return std::abs(cross(e.direction, Vec2 {} - e.point)); }

PlateDescription describe(const GroupSpec& g)
{
    // The lattice origin puts the first representative of the first class on the book's first element.
    const auto originFor = [&](double size) {
        // A group without classes, such as P1, has no element to pin the lattice to, so it gets a
        // fixed origin.
        if (g.classes.empty())
            return Vec2 { 0.1, 0.1 };
        const ClassSpec& cls = g.classes.front();
        const Placed unitPlaced = place(g, size, {});
        const Representative& r = cls.reps.front();
        // Chosen so that origin + repPoint lands on the book's point. repPoint grows with the
        // cell, so the origin has to be worked out again for each size tried.
        Vec2 o = firstPoint(cls) - repPoint(unitPlaced, r);
        if (cls.kind != K::Rotation) {
            // Only the offset across the line is pinned; keep the origin near the plate.
            const Vec2 dir = unit(repAngle(g, r));
            // Sliding the origin along the line's own direction leaves the line where it is. It
            // ends at the point nearest the plate centre, and elementsNearPlate needs that because
            // it searches a limited number of steps around the origin.
            o = o - dot(o - Vec2 { 0.5, 0.5 }, dir) * dir;
        }
        return o;
    };
    double size = g.size;
    if (size <= 0) {
        // The densest cell at which no class has more elements on the plate than it lists.
        size = 1.6;
        // The next smaller cell is tested before it is taken, so the loop stops at the last size
        // that passed: 1.6, then 1.576, then about 1.552 and so on. The lower bound ends the
        // search when the counts never do.
        while (size > 0.05 && fits(g, place(g, size * 0.985, originFor(size * 0.985))))
            size *= 0.985;
    }
    const Placed p = place(g, size, originFor(size));

    PlateDescription d;
    d.origin = p.origin;
    d.first = p.first;
    d.second = p.second;

    // The group's maps, closed under composition modulo the lattice.
    std::vector<PlateMap> gens;
    // Only reps serve as generators; borrowed lines are left out. Points are passed without the
    // origin because the maps are relative to it. For lines the name "_" converts to order 0,
    // which elementMap does not use.
    for (const auto& cls : g.classes)
        for (const auto& r : cls.reps)
            gens.push_back(elementMap(cls.kind, std::atoi(cls.name), repPoint(p, r), repAngle(g, r), p.first, p.second));
    d.maps.push_back({});
    // Starts from the identity and applies each generator to each map found, including those
    // appended during the loop, hence the index instead of iterators. Pmm ends with four maps: the
    // identity, a half turn and two reflections.
    for (size_t i = 0; i < d.maps.size() && d.closed; ++i)
        for (const auto& gen : gens) {
            const PlateMap m = reduceModLattice(gen.after(d.maps[i]), p.first, p.second);
            if (std::none_of(d.maps.begin(), d.maps.end(), [&](const PlateMap& x) { return sameMap(x, m); }))
                d.maps.push_back(m);
            // No plane group has more than 12 maps modulo its lattice, the number P6m reaches. A
            // thirteenth means that the representatives do not fit together, and clearing closed
            // ends the outer loop, which might otherwise go on growing the list.
            if (d.maps.size() > 12)
                d.closed = false;
        }

    for (const auto& cls : g.classes) {
        // Those on the plate first, then the nearest to its middle; lines
        // that pass far from the plate's origin are left out.
        const auto rank = [&](const Element& e) {
            // The penalty of 100 exceeds any distance elementsNearPlate lets through, so an
            // element off the plate cannot come before one on it.
            return (onPlate(cls, e) ? 0.0 : 100.0) + length(e.point - Vec2 { 0.5, 0.5 });
        };
        // Takes the representatives as an argument so that borrowed lines pass through the same
        // filter, order and limit as the class's own.
        const auto listed = [&](const std::vector<Representative>& reps, size_t count) {
            ClassSpec some = cls;
            some.reps = reps;
            auto all = elementsNearPlate(g, some, p);
            if (cls.kind != K::Rotation)
                std::erase_if(all, [](const Element& e) { return lineReach(e) > kLineReach; });
            std::stable_sort(all.begin(), all.end(), [&](const Element& x, const Element& y) { return rank(x) < rank(y); });
            // The element nearest the book's first one is listed, first.
            const auto nearest = std::min_element(all.begin(), all.end(), [&](const Element& x, const Element& y) {
                // A later element has to be nearer by more than kEps, so rounding noise between
                // equally near ones does not displace the better ranked.
                return fromFirst(cls, x) < fromFirst(cls, y) - kEps;
            });
            // Moves the nearest element to the front and keeps the order of the rest: a, b, c, d
            // with c nearest becomes c, a, b, d. This comes before the cut to count, which could
            // otherwise drop it. An empty list is skipped, as it has no element to move.
            if (nearest != all.end())
                std::rotate(all.begin(), nearest, nearest + 1);
            all.resize(std::min(all.size(), count));
            return all;
        };
        // A borrowed line takes one place out of the count: P6m's dark red class of 9 lists up to
        // 8 of its own and then 1 borrowed. It goes last, so the first element still belongs to
        // the class.
        const size_t borrowed = cls.borrowed.empty() ? 0 : 1;
        auto elements = listed(cls.reps, size_t(cls.count) - borrowed);
        if (borrowed) {
            const auto other = listed(cls.borrowed, 1);
            elements.insert(elements.end(), other.begin(), other.end());
        }
        AnnotationClass out { cls.kind, cls.name, cls.colour, {} };
        for (size_t i = 0; i < elements.size(); ++i) {
            // A triple and its negative name the same element, so a negative dot product with the
            // book's triple calls for a flip. tripleOf gives centres a positive third value, while
            // P2's blue class has (-0.5568, -4, -3.9729), so a centre near (0.14, 1.007) is
            // negated.
            auto t = tripleOf(cls, elements[i]);
            // The first element keeps the sign of the book's triple.
            if (i == 0 && t[0] * cls.first[0] + t[1] * cls.first[1] + t[2] * cls.first[2] < 0)
                for (auto& v : t)
                    v = -v;
            out.triples.insert(out.triples.end(), t.begin(), t.end());
        }
        d.classes.push_back(std::move(out));
    }
    return d;
}

} // namespace

// f acts first, so its translation passes through this map's linear part before this map's own is
// added. A quarter turn after a shift by (1, 0) has the translation (0, 1). Swapping the operands
// generally gives another map.
PlateMap PlateMap::after(const PlateMap& f) const
{
    PlateMap r;
    r.a = a * f.a + c * f.b;
    r.b = b * f.a + d * f.b;
    r.c = a * f.c + c * f.d;
    r.d = b * f.c + d * f.d;
    r.tx = a * f.tx + c * f.ty + tx;
    r.ty = b * f.tx + d * f.ty + ty;
    return r;
}

PlateMap reduceModLattice(const PlateMap& m, Vec2 first, Vec2 second)
{
    const double det = cross(first, second);
    // Cramer's rule writes the translation as u * first + v * second; the two vectors must not be
    // parallel, or det is zero. Dropping the whole steps from u and v leaves the same coset.
    double u = cross({ m.tx, m.ty }, second) / det;
    double v = cross(first, { m.tx, m.ty }) / det;
    const auto wrap = [](double x) {
        x -= std::floor(x);
        // Rounding can leave a whole step just below 1: -1e-9 wraps to 0.999999999. Without the
        // snap to 0, that map and one with exactly 0 would count as different and the closure
        // would gain duplicates.
        return (x > 1 - 1e-7) ? 0.0 : x;
    };
    u = wrap(u);
    v = wrap(v);
    PlateMap r = m;
    r.tx = u * first.x + v * second.x;
    r.ty = u * first.y + v * second.y;
    return r;
}

// Both maps should come from reduceModLattice first; two maps that differ by a lattice step are
// otherwise reported as different.
bool sameMap(const PlateMap& x, const PlateMap& y)
{
    return std::abs(x.a - y.a) < kEps && std::abs(x.b - y.b) < kEps && std::abs(x.c - y.c) < kEps
        && std::abs(x.d - y.d) < kEps && std::abs(x.tx - y.tx) < kEps && std::abs(x.ty - y.ty) < kEps;
}

PlateMap elementMap(ElementKind kind, int order, Vec2 point, double angle, Vec2 first, Vec2 second)
{
    PlateMap m;
    if (kind == K::Rotation) {
        // The lower limit of 1 avoids a division by zero; order 1 is a full turn, which is the
        // identity.
        const double t = 2 * kPi / std::max(order, 1);
        m = { std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0 };
    } else {
        // Reflection in a line through the origin at this angle: 0 degrees gives (1, 0, 0, -1),
        // which flips y, and 90 degrees gives (-1, 0, 0, 1), which flips x.
        m = { std::cos(2 * angle), std::sin(2 * angle), std::sin(2 * angle), -std::cos(2 * angle), 0, 0 };
    }
    // About the element's point: x -> L (x - p) + p.
    const Vec2 lp = PlateMap { m.a, m.b, m.c, m.d, 0, 0 }.apply(point);
    // This translation keeps the element's point fixed. A half turn about (0.5, 0) sends it to
    // (-0.5, 0), so tx becomes 1.
    m.tx = point.x - lp.x;
    m.ty = point.y - lp.y;
    if (kind == K::Glide) {
        const Vec2 dir = unit(angle);
        Vec2 best {};
        double bestLength = 1e9;
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) {
                const Vec2 t = double(i) * first + double(j) * second;
                const double len = length(t);
                // Looks for the shortest nonzero lattice step parallel to the line. In a centred
                // cell it can be a mix of both vectors: along B in Cm it is -first + 2 * second.
                // Its opposite is equally long, and either will do, as their halves differ by one
                // whole step.
                if (len > kEps && std::abs(cross(t, dir)) < 1e-9 * std::max(1.0, len) + 1e-9 && len < bestLength) {
                    best = t;
                    bestLength = len;
                }
            }
        // Half a step makes the glide applied twice a whole lattice step, which reduces to the
        // identity. If no parallel step was found, best is zero and the map stays a plain
        // reflection.
        m.tx += best.x / 2;
        m.ty += best.y / 2;
    }
    return m;
}

// The row order is the plate number that plateDescription takes. In a row, the first class and its
// first representative fix the lattice origin, so reordering them moves the whole plate. The
// second edge follows from size and ratio: Pm has edges of 0.36134 and 0.36134 * 0.46676, about
// 0.1687.
const std::vector<GroupSpec>& samplerGroups()
{
    using R = Representative;
    // Sizes, tilts and ratios are fitted to the pattern book's first elements
    // and counts; P2's first elements fit no lattice, it keeps the densest cell.
    static const std::vector<GroupSpec> groups = {
        { "P1", "01_P1.jpg", 10, 0.85, 70, false, 0.3, {} },
        { "P2", "02_P2.jpg", 3, 0.8, 78, false, 0,
          { { K::Rotation, "2", kGreen, 8, { R { 0, 0 } }, { 0.046, 0.9836, 4 } },
            { K::Rotation, "2", kOrange, 15, { R { 0.5, 0 } }, { 0, 0, 4 } },
            { K::Rotation, "2", kRed, 8, { R { 0, 0.5 } }, { 0.5535, 0.9824, 4 } },
            { K::Rotation, "2", kBlue, 12, { R { 0.5, 0.5 } }, { -0.5568, -4, -3.9729 } } } },
        { "Pm", "03_PM.jpg", 44.73459, 0.46676, 90, false, 0.36134,
          { { K::Mirror, "_", kNavy, 4, { R { 0, 0, 90 } }, { -3.2, -3.1705, 4 } },
            { K::Mirror, "_", kDarkGreen, 3, { R { 0.5, 0, 90 } }, { 4, 3.9631, -1.948 } } } },
        { "Pg", "04_PG.jpg", -0.13321, 0.57430, 90, false, 0.44388,
          { { K::Glide, "_", kCream, 4, { R { 0, 0, 0 } }, { -0.0093, -4, 3.459 } },
            { K::Glide, "_", kBlack, 3, { R { 0, 0.5, 0 } }, { -0.0093, -4, 0.9098 } } } },
        { "Cm", "05_CM.jpg", -0.17189, 1.42675, 90, true, 0.39510,
          { { K::Mirror, "_", kNavy, 5, { R { 0, 0, 90 } }, { 4, -0.012, -0.9777 } },
            { K::Glide, "_", kBlack, 5, { R { 0.25, 0, 90 } }, { 4, -0.012, -0.5826 } } } },
        { "Pmm", "06_PMM.jpg", 0.18348, 2.46129, 90, false, 0.36909,
          { { K::Rotation, "2", kGreen, 3, { R { 0, 0 } }, { 0.5381, 0.8133, 4 } },
            { K::Rotation, "2", kOrange, 3, { R { 0, 0.5 } }, { 0.5323, 2.6301, 4 } },
            { K::Rotation, "2", kRed, 2, { R { 0.5, 0 } }, { 2.7526, 0.8204, 4 } },
            { K::Rotation, "2", kBlue, 2, { R { 0.5, 0.5 } }, { 1.2705, 2.6325, 4 } },
            { K::Mirror, "_", kDarkGreen, 2, { R { 0, 0, 0 }, R { 0, 0.5, 0 } }, { 0.0128, -4, 0.8115 } },
            { K::Mirror, "_", kNavy, 5, { R { 0, 0, 90 }, R { 0.5, 0, 90 } }, { 4, 0.0128, -0.5407 } } } },
        { "Pmg", "07_PMG.jpg", 0.49147, 0.98723, 90, false, 0.55124,
          { { K::Rotation, "2", kRed, 8, { R { 0, 0 }, R { 0.5, 0 } }, { 0.3773, 0.9647, 4 } },
            { K::Rotation, "2", kGreen, 4, { R { 0, 0.5 }, R { 0.5, 0.5 } }, { 0.3679, 2.053, 4 } },
            { K::Mirror, "_", kDarkGreen, 3, { R { 0.25, 0, 90 }, R { 0.75, 0, 90 } }, { 4, 0.0343, -0.9368 } },
            { K::Glide, "_", kDarkGreen, 2, { R { 0, 0, 0 } }, { 0.0343, -4, 0.9614 } },
            { K::Glide, "_", kNavy, 1, { R { 0, 0.5, 0 } }, { 0.0343, -4, 2.0499 } } } },
        { "Pgg", "08_PGG.jpg", 1.31003, 0.56935, 90, false, 0.37026,
          { { K::Rotation, "2", kRed, 31, { R { 0, 0 }, R { 0.5, 0.5 } }, { 0.0366, 1.9205, 4 } },
            { K::Rotation, "2", kGreen, 30, { R { 0.5, 0 }, R { 0, 0.5 } }, { 3.0268, 0.7237, 4 } },
            { K::Glide, "_", kDarkGreen, 9, { R { 0, 0.25, 0 }, R { 0, 0.75, 0 } }, { 0.0915, -4, 0.8654 } },
            { K::Glide, "_", kNavy, 5, { R { 0.25, 0, 90 }, R { 0.75, 0, 90 } }, { 4, 0.0915, -0.4509 } } } },
        { "Cmm", "09_CMM.jpg", 0.25044, 0.99993, 90, true, 0.54182,
          { { K::Rotation, "2", kRed, 16, { R { 0.25, 0.25 }, R { 0.75, 0.25 } }, { 0.3867, 0.4158, 4 } },
            { K::Rotation, "2", kGreen, 5, { R { 0, 0 } }, { 0.9167, 3.1271, 4 } },
            { K::Rotation, "2", kBlue, 4, { R { 0.5, 0 } }, { 0.9214, 2.0435, 4 } },
            { K::Mirror, "_", kDarkGreen, 3, { R { 0, 0, 0 } }, { 0.0175, -4, 3.123 } },
            { K::Mirror, "_", kNavy, 3, { R { 0, 0, 90 } }, { 4, 0.0175, -0.9303 } },
            { K::Glide, "_", kDarkGreen, 4, { R { 0.25, 0, 90 } }, { 4, 0.0175, -0.3885 } },
            { K::Glide, "_", kNavy, 4, { R { 0, 0.25, 0 } }, { 0.0175, -4, 0.4141 } } } },
        { "P4", "10_P4.jpg", 44.68376, 1, 90, false, 0.30280,
          { { K::Rotation, "4", kGreen, 8, { R { 0, 0 } }, { 0.7274, 0.7849, 4 } },
            { K::Rotation, "4", kBlue, 8, { R { 0.5, 0.5 } }, { 3.2967, 0.7707, 4 } },
            { K::Rotation, "2", kRed, 25, { R { 0.5, 0 }, R { 0, 0.5 } }, { 0.3157, 3.7848, 4 } } } },
        { "P4m", "11_P4M.jpg", 44.75033, 1, 90, false, 0.38394,
          { { K::Rotation, "4", kGreen, 8, { R { 0, 0 } }, { 0.3394, 0.4347, 4 } },
            { K::Rotation, "4", kBlue, 8, { R { 0.5, 0.5 } }, { 3.5972, 0.4205, 4 } },
            { K::Rotation, "2", kRed, 9, { R { 0.5, 0 }, R { 0, 0.5 } }, { 0.8942, 3.1472, 4 } },
            { K::Mirror, "_", kNavy, 8, { R { 0, 0, 45 }, R { 0, 0, 135 } }, { -0.0174, -4, 0.4362 } },
            { K::Mirror, "_", kDarkGreen, 14, { R { 0, 0, 0 }, R { 0, 0, 90 }, R { 0, 0.5, 0 }, R { 0.5, 0, 90 } },
              { -3.1402, -3.1129, 4 } },
            { K::Glide, "_", kMaroon, 6, { R { 0.5, 0, 45 }, R { 0.5, 0, 135 } }, { 4, -0.0174, -0.8805 } } } },
        { "P4g", "12_P4G.jpg", 45.14622, 1, 90, false, 0.32706,
          { { K::Rotation, "4", kGreen, 16, { R { 0, 0 }, R { 0.5, 0.5 } }, { 0.5949, 0.6618, 4 } },
            { K::Rotation, "2", kBlue, 25, { R { 0.5, 0 }, R { 0, 0.5 } }, { 0.1241, 3.8983, 4 } },
            { K::Mirror, "_", kDarkGreen, 10, { R { 0.5, 0, 45 }, R { 0.5, 0, 135 } }, { 4, 0.0102, -1.0591 } },
            { K::Glide, "_", kMaroon, 8, { R { 0, 0, 45 }, R { 0, 0, 135 } }, { 0.0102, -4, 0.6603 } },
            { K::Glide, "_", kNavy, 16, { R { 0.25, 0, 90 }, R { 0.75, 0, 90 }, R { 0, 0.25, 0 }, R { 0, 0.75, 0 } },
              { 4, -3.9796, 0.5249 } } } },
        { "P3", "13_P3.jpg", -13.32683, 1, 120, false, 0.35001,
          { { K::Rotation, "3", kGreen, 8, { R { 0, 0 } }, { 0.8, 1.23, 4 } },
            { K::Rotation, "3", kBlue, 9, { R { 1.0 / 3, 2.0 / 3 } }, { 2.35, 1.69, 4 } },
            { K::Rotation, "3", kRed, 10, { R { 2.0 / 3, 1.0 / 3 } }, { 1.98, 0.12, 4 } } } },
        { "P3m1", "14_P3M1.jpg", 5.89231, 1, 120, false, 0.38134,
          { { K::Rotation, "3", kGreen, 8, { R { 0, 0 } }, { 2.59, 0.84, 4 } },
            { K::Rotation, "3", kBlue, 9, { R { 1.0 / 3, 2.0 / 3 } }, { 0.98, 1.56, 4 } },
            { K::Rotation, "3", kRed, 10, { R { 2.0 / 3, 1.0 / 3 } }, { 2.41, 2.59, 4 } },
            { K::Mirror, "_", kPale, 20, { R { 0, 0, 90 }, R { 0, 0, 30 }, R { 0, 0, 150 } }, { -1.79, -4, 2 } },
            { K::Glide, "_", kMidGreen, 20, { R { 0.25, 0, 90 }, R { 0, 0.25, 30 }, R { -0.25, -0.25, 150 } },
              { 2.9, -4, 1.32 } } } },
        { "P31m", "15_P31M.jpg", 29.21027, 1, 120, false, 0.35245,
          { { K::Rotation, "3", kGreen, 9, { R { 0, 0 } }, { 0.76, 1.72, 4 } },
            { K::Rotation, "3", kBlue, 24, { R { 1.0 / 3, 2.0 / 3 }, R { 2.0 / 3, 1.0 / 3 } }, { 1.55, 0.3, 4 } },
            { K::Mirror, "_", kNavy, 11, { R { 0, 0, 0 }, R { 0, 0, 60 }, R { 0, 0, 120 } }, { -2.38, -4, 2.17 } },
            { K::Glide, "_", kNavy, 14, { R { 0.25, 0.5, 0 }, R { -0.5, -0.25, 120 }, R { 0.25, -0.25, 60 } },
              { 2.24, -4, 2 } } } },
        { "P6", "16_P6.jpg", 16.42642, 1, 120, false, 0.36496,
          { { K::Rotation, "6", kGreen, 10, { R { 0, 0 } }, { 0.91, 1.13, 4 } },
            { K::Rotation, "3", kBlue, 17, { R { 1.0 / 3, 2.0 / 3 }, R { 2.0 / 3, 1.0 / 3 } }, { 2.89, 2.15, 4 } },
            { K::Rotation, "2", kRed, 26, { R { 0.5, 0 }, R { 0, 0.5 }, R { 0.5, 0.5 } }, { 1.44, 0.62, 4 } } } },
        { "P6m", "17_P6M.jpg", 0.25394, 1, 120, false, 0.51822,
          { { K::Rotation, "6", kGreen, 4, { R { 0, 0 } }, { 0.77, 0.83, 4 } },
            { K::Rotation, "3", kBlue, 9, { R { 1.0 / 3, 2.0 / 3 }, R { 2.0 / 3, 1.0 / 3 } }, { 1.8, 3.83, 4 } },
            { K::Rotation, "2", kRed, 12, { R { 0.5, 0 }, R { 0, 0.5 }, R { 0.5, 0.5 } }, { 1.81, 0.84, 4 } },
            { K::Mirror, "_", kNavy, 12, { R { 0, 0, 30 }, R { 0, 0, 90 }, R { 0, 0, 150 } }, { -2.29, -4, 2.47 } },
            // The book lists one mirror at 150 degrees with these.
            { K::Mirror, "_", kDarkRed, 9, { R { 0, 0, 0 }, R { 0, 0, 60 }, R { 0, 0, 120 } }, { 0.02, -4, 0.83 },
              { R { 0, 0, 150 } } },
            { K::Glide, "_", kNavy, 12, { R { 0.25, 0, 90 }, R { 0, 0.25, 30 }, R { -0.25, -0.25, 150 } },
              { 4, 0.02, -0.26 } },
            { K::Glide, "_", kMaroon, 7, { R { 0.25, 0.5, 0 }, R { -0.5, -0.25, 120 }, R { 0.25, -0.25, 60 } },
              { 4, -2.29, 0.73 } } } },
    };
    return groups;
}

const PlateDescription& plateDescription(int plate)
{
    static std::map<int, PlateDescription> cache;
    // Clamped before the lookup, so numbers out of range share the end plates' entries: -1 gives
    // plate 0 and 20 gives plate 16.
    plate = std::clamp(plate, 0, int(samplerGroups().size()) - 1);
    auto it = cache.find(plate);
    if (it == cache.end())
        it = cache.emplace(plate, describe(samplerGroups()[size_t(plate)])).first;
    // Map entries stay in place when others are added, so a reference handed out earlier remains
    // valid.
    return it->second;
}

} // namespace rodozidi::sampler
