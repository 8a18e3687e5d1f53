#include "symmetry/Rosette.h"

#include "platform/core/Log.h"
#include "symmetry/GroupSwitch.h"
#include "symmetry/SymmetryEngine.h"

#include <numbers>

namespace rodozidi {

std::vector<AffineTransform> rosetteTransformations(int order, bool mirrors, RosetteLayout layout)
{
    // The reflection that keeps the centre and exchanges the two basis vectors:
    // y -> -y for the rosette basis.
    const Point origin;
    const AffineTransform mirror
        = SymmetryEngine::transFrom(origin, kRosetteBas1, kRosetteBas2, origin, kRosetteBas2, kRosetteBas1);

    std::vector<AffineTransform> rotations, reflections;
    for (int k = 0; k < order; ++k) {
        const double theta = (double(k) * 2.0) * std::numbers::pi / double(order);
        const AffineTransform r = k == 0 ? AffineTransform {} : AffineTransform::makeRotation(theta);
        rotations.push_back(r);
        reflections.push_back(mirror.concat(r));
    }
    if (!mirrors)
        return rotations;
    std::vector<AffineTransform> list;
    list.reserve(2 * size_t(order));
    if (layout == RosetteLayout::Interleaved) {
        for (int k = 0; k < order; ++k) {
            list.push_back(rotations[size_t(k)]);
            list.push_back(reflections[size_t(k)]);
        }
    } else {
        list = rotations;
        list.insert(list.end(), reflections.begin(), reflections.end());
    }
    return list;
}

int rosetteColorCount(int order, bool mirrors, RosetteLayout layout)
{
    const bool even = order % 2 == 0;
    const bool byThree = order % 3 == 0;
    if (layout == RosetteLayout::Interleaved) {
        // Rotations against reflections, or the rotations by parity or by thirds.
        if (mirrors || even)
            return 2;
        return byThree ? 3 : 1;
    }
    // Grouped: entry i is R_i or M_(i-N). With mirrors the list is 2N long, so
    // two classes always fit; an odd order divisible by 3 takes three.
    if (mirrors)
        return !even && byThree ? 3 : 2;
    return byThree ? 3 : 1;
}

void SymmetryEngine::rosetteTrafo()
{
    if (geomode)
        return;
    if (iPad)
        globalTrafo = AffineTransform::makeScale(2, 2).concat(AffineTransform::makeTranslation(367, 384));
    if (iPhone) {
        // The centre at the phone's middle and 320 points up, 0.6 of a Metal
        // view point per document unit on both engines: the Metal view's 1024
        // x 768 frame is shown at the phone's height, so its points are
        // smaller than the phone's; the OpenGL ES view draws point for point.
        const bool metal = kind() == Kind::Metal;
        const double perPoint = metal ? 768 / kPhoneCanvas.height : 1;
        const double scale = metal ? 0.6 : 0.6 * kPhoneCanvas.height / 768;
        globalTrafo = AffineTransform::makeScale(scale, scale).concat(
            AffineTransform::makeTranslation(kPhoneCanvas.width / 2 * perPoint, 320 * perPoint));
    }
    iglobalTrafo = globalTrafo.inverted();
    oldglobalTrafo = globalTrafo;
    oldiglobalTrafo = iglobalTrafo;
}

void SymmetryEngine::buildRosette(RosetteLayout layout)
{
    bas1 = kRosetteBas1;
    bas2 = kRosetteBas2;
    calculateGridDataRosette();
    const int order = clampRosetteOrder(rosetteN);
    transformations = {};
    for (const AffineTransform& t : rosetteTransformations(order, rosetteMir, layout))
        addTrafo(t);
    nColors = rosetteColorCount(order, rosetteMir, layout);
}

void SymmetryEngine::personalInitRosette() { buildRosette(RosetteLayout::Interleaved); }
void SymmetryEngine::personalInitRosetteV2() { buildRosette(RosetteLayout::Grouped); }

void SymmetryEngine::setRosetteValues(bool mirrors, int order)
{
    order = clampRosetteOrder(order);
    if (mirrors == rosetteMir && order == rosetteN)
        return;
    rosetteMir = mirrors;
    rosetteN = order;
    personalInitRosette();
    extractRotations();
    if (m_ports.master)
        m_ports.master->updateInfoForLocalSym();
    if (m_ports.documentStore)
        m_ports.documentStore->redrawIfNotDesignMode();
}

void SymmetryEngine::restoreFromRosette()
{
    logDebug("CALL RESOTER FROm ROSETTE");
    // The main view controller refuses the selection while the view is blocked or
    // touched; the rosette then stays as it is instead of a group without list.
    const bool refused = switchRefused() || (m_ports.strokeInput && m_ports.strokeInput->inStroke());
    if (refused || !m_ports.modeControls)
        return;
    const int previous = group;
    setzoom(1.0);
    group = kGroupNone; // the coming switch rebuilds and keeps lastPlaneGroup
    m_ports.modeControls->selGroupNr(lastPlaneGroup);
    if (group == kGroupNone)
        group = previous;
}

} // namespace rodozidi
