#include "paint/render/FundamentalRegionOverlay.h"

#include "symmetry/PlaneGroupLists.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

void fundamental(AnnotationSurface& s, const OverlayGeometry& g)
{
    const Point a = g.bas1, b = g.bas2, O {};
    const double grey = kFundamentalGrey;
    auto pen = [&](double alpha) { s.bigColorBrush(grey, grey, grey, alpha); };
    auto white = [&](double alpha) { s.bigColorBrush(1, 1, 1, alpha); };
    auto line = [&](Point from, Point to) { s.renderLineFromPointAnnot(from, to); };
    // The quarter cell of the rectangular groups.
    auto quarter = [&] {
        line(O, a * 0.5);
        line(O, b * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        line(b * 0.5, (a + b) * 0.5);
    };
    const bool triangleGrid = g.designGrid == 2;

    pen(0.5);
    switch (g.group) {
    case 0: // P1
        line(O, a);
        line(O, b);
        break;
    case 1: // P2
        line(O, (a + b) * 0.5);
        line(a * 0.5, b * 0.5);
        break;
    case 2: // Pm
        line(O, a * 0.5);
        line(O, b);
        line(a * 0.5, a * 0.5 + b);
        break;
    case 3: // Pg
        line(O, a * 0.5);
        line(O, b * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        break;
    case 4: // Cm
        if (triangleGrid) {
            line(O, a - b);
            line(O, a + b);
        } else {
            line(O, a + b);
            line(O, (a - b) * 0.5);
        }
        break;
    case 5: // Pmg
        pen(0.2);
        quarter();
        break;
    case 6: // Pmm
    case 7: // Pgg
        pen(0.15);
        quarter();
        break;
    case 8: // Cmm
        if (triangleGrid) {
            line(O, a - b);
            line(O, (a + b) * 0.5);
            line(O, a);
        } else {
            pen(0.2);
            line(O, (a + b) * 0.5);
            line(O, (a - b) * 0.5);
            white(0.4);
            line(O, a * 0.5);
        }
        break;
    case 9: // P4
        pen(0.4);
        line(O, a * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        break;
    case 10: // P4m
        pen(0.4);
        line(O, a * 0.5);
        line(O, (a + b) * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        break;
    case 11: // P4g
        pen(0.4);
        line(O, a * 0.5);
        line(a * 0.5, b * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        break;
    case 12: // P3
        pen(0.4);
        line(O, a * (1.0 / 3));
        line((a * 2 + b) * (1.0 / 3), a * (1.0 / 3));
        line((a - b) * (1.0 / 3), a * (1.0 / 3));
        break;
    case 13: // P3m1, ending short of the lattice point
        pen(0.4);
        line(O, (a + b) * (1.0 / 3));
        line((a + b) * (2.0 / 3), (a + b) * (1.0 / 3));
        line((a + b) * (2.0 / 3), (a + b) * 0.999);
        break;
    case 14: { // P31m: a fixed downward shift by the x component of bas1 alone
        const Point h { 0, a.x * std::sqrt(4.0 / 3.0) / 2 };
        line((a + b) * (2.0 / 3) - h, a + (a + b) * (2.0 / 3) - h);
        pen(0.4);
        line(O - h, (a + b) * (1.0 / 3) - h);
        break;
    }
    case 15: // P6
        pen(0.4);
        line(O, (a + b) * (1.0 / 3));
        white(0.2);
        line(a * 0.5, (a + b) * (1.0 / 3));
        break;
    case 16: // P6m
        pen(0.2);
        line(O, a * 0.5);
        pen(0.4);
        line(O, (a + b) * 0.5);
        break;
    case kGroupRosette: {
        const int n = g.rosetteN >= 1 ? g.rosetteN : 1;
        if (n == 1) {
            if (g.rosetteMir) {
                pen(0.4);
                line({ 256, 0 }, { -256, 0 });
            }
            break;
        }
        pen(0.4);
        if (g.rosetteMir) {
            pen(0.2);
            const double t = std::numbers::pi / n;
            line({ 256 * std::cos(t), 256 * std::sin(t) }, O);
        }
        line({ 200, 0 }, O);
        break;
    }
    default:
        break;
    }
}

} // namespace rodozidi
