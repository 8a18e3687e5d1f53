// The symmetry chooser's buttons of the 17 plane groups ("dp4m.png", and the
// selected "qp4m.png"): a small wallpaper made by taking one motif through
// every map of the group's list in the symmetry tables, on the group's own
// lattice, in the rounded frame of the other buttons.
#pragma once

#include "platform/core/Geometry.h"
#include "symmetry/PlaneGroupLists.h"

#include <QImage>

#include <string>
#include <vector>

namespace rodozidi::resgen {

struct GroupIcon {
    std::string group; // "p4m", as the chooser names it
    ListBuilder builder;
};

const std::vector<GroupIcon>& groupIcons();

// Icon points: 44 by 44, the frame's inside from 3 to 41.
inline constexpr double kGroupIconPoints = 44;

// The group's maps in icon points (x right, y down): every map of the list
// and the two lattice steps. Each is a symmetry of the drawn wallpaper.
std::vector<AffineTransform> groupIconMaps(const GroupIcon& icon);

QImage renderGroupIcon(const GroupIcon& icon, double scale, bool selected);

} // namespace rodozidi::resgen
