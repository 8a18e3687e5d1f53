/*
 * Draws the rotation centres, mirrors and glides of one symmetry group over its plate and fills
 * the panels that name and toggle them. setupGroup() turns a slot into a plate, loads its classes
 * into groupData through setData() and then builds a button per class, whose tag is the class's
 * index in groupData. A tap flips that class's visible flag and asks for a redraw; drawRect() then
 * turns the stored triples into view points and draws each mark over a halo chosen from the pixels
 * given to setPlate(). The panels must be set with setInfo() and setHeader() before setupGroup(),
 * or no buttons are built.
 */
#include "help/SymmetryAnnotation.h"

#include "help/SamplerLattices.h"
#include "help/SamplerPlateTable.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {
namespace {

constexpr double kRadius = 10;   // plate units: every stored line passes well within
constexpr double kDisc = 35;     // diameter of a rotation centre
constexpr double kHalo = 2.5;    // the halo's width on each side of a line

QColor qcolor(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

} // namespace

// The triple is homogeneous, so z must not be zero. One plate unit is the view's width on both
// axes, measured from the bottom left corner with y upwards. In a 400 by 300 view (1, 1, 2) is the
// plate point (0.5, 0.5) and lands at (200, 300 - 200) = (200, 100).
Point annotationCentre(double x, double y, double z, double width, double height)
{
    return { x / z * width, height - y / z * width };
}

std::optional<std::pair<Point, Point>> annotationChord(double a, double b, double c, double width, double height)
{
    const double n2 = a * a + b * b;
    // Without a direction there is no line. Written as a negation, the test also turns away NaN,
    // for which n2 > 0 is false.
    if (!(n2 > 0))
        return std::nullopt;
    const double norm = std::sqrt(n2);
    const double distance = std::abs(c) / norm;
    if (distance > kRadius)
        return std::nullopt;
    // The foot of the line from the origin and half the chord along its direction.
    const double fx = -c * a / n2, fy = -c * b / n2;
    // The distance is at most kRadius here, so the root is real. A line that just touches the
    // circle gives a chord of length zero, not an empty result.
    const double half = std::sqrt(kRadius * kRadius - distance * distance);
    const double dx = -b / norm * half, dy = a / norm * half;
    const auto toView = [&](double x, double y) { return Point { x * width, height - y * width }; };
    return std::make_pair(toView(fx - dx, fy - dy), toView(fx + dx, fy + dy));
}

// The closer is kept by reference and called from the close button, so it must outlive this view
// and its buttons.
SymmetryAnnotation::SymmetryAnnotation(const Rect& frame, SampleCloser& closer)
    : View(frame)
    , m_closer(closer)
{
    // The plate has to show through wherever no mark is drawn.
    opaque = false;
    // Lines run far beyond the plate, and centres just outside it are cut by its edge.
    setClipsToBounds(true);
    iPad = UserDefaults::standard().boolForKey("iPad");
}

// Copies count triples into a new entry, narrowed to float. A count of zero or less copies
// nothing. The entry starts hidden, so a freshly opened plate carries no marks until a button is
// tapped.
std::shared_ptr<AnotationData> SymmetryAnnotation::createEntry(const double* coords, int count, Color color,
                                                               const std::string& name, const std::string& label,
                                                               int type) const
{
    auto entry = std::make_shared<AnotationData>();
    entry->coordsn.reserve(size_t(3 * std::max(count, 0)));
    for (int i = 0; i < 3 * count; ++i)
        entry->coordsn.push_back(float(coords[i]));
    entry->name = name;
    entry->label = label;
    entry->color = color;
    entry->count = count;
    entry->type = type;
    entry->visible = 0;
    return entry;
}

// The classes come from the plate's lattice description, the same one its
// picture was drawn from.
void SymmetryAnnotation::setData(int plate)
{
    const auto& group = sampler::samplerGroups()[size_t(plate)];
    const auto& description = sampler::plateDescription(plate);
    const std::string prefix = std::string("Vantry_") + group.infix;
    for (size_t k = 0; k < description.classes.size(); ++k) {
        const auto& cls = description.classes[k];
        const Color color { cls.colour[0], cls.colour[1], cls.colour[2], 1 };
        // Three numbers make a triple, so a class with 12 numbers has a count of 4. The kind is
        // stored as the plain number that drawRect() compares with 1, 2 and 3.
        groupData.push_back(createEntry(cls.triples.data(), int(cls.triples.size() / 3), color, cls.name,
                                        localized(prefix + "_B" + std::to_string(k + 1)), int(cls.kind)));
    }
    groupHeader = localized(prefix + "_Head");
    groupName = localized(prefix + "_Group");
    groupDescription = localized(prefix + "_Text");
}

// The numbers are positions in the sampler's tables, so their order here must follow the order
// there.
void SymmetryAnnotation::setDataP1() { setData(0); }
void SymmetryAnnotation::setDataP2() { setData(1); }
void SymmetryAnnotation::setDataPM() { setData(2); }
void SymmetryAnnotation::setDataPG() { setData(3); }
void SymmetryAnnotation::setDataCM() { setData(4); }
void SymmetryAnnotation::setDataPMM() { setData(5); }
void SymmetryAnnotation::setDataPMG() { setData(6); }
void SymmetryAnnotation::setDataPGG() { setData(7); }
void SymmetryAnnotation::setDataCMM() { setData(8); }
void SymmetryAnnotation::setDataP4() { setData(9); }
void SymmetryAnnotation::setDataP4M() { setData(10); }
void SymmetryAnnotation::setDataP4G() { setData(11); }
void SymmetryAnnotation::setDataP3() { setData(12); }
void SymmetryAnnotation::setDataP3M1() { setData(13); }
void SymmetryAnnotation::setDataP31M() { setData(14); }
void SymmetryAnnotation::setDataP6() { setData(15); }
void SymmetryAnnotation::setDataP6M() { setData(16); }

// The panels are built on every device, so that an opened plate can always be closed.
void SymmetryAnnotation::setupGroup(int slot)
{
    groupData.clear();
    const int plate = samplerPlateOfSlot(slot);
    if (plate >= 0)
        setData(plate);
    createButtons();
}

void SymmetryAnnotation::createButtons()
{
    if (!m_info || !m_header)
        return;
    const double width = m_info->bounds().size.width;
    const double height = m_info->bounds().size.height;
    // Seven rows of 60 starting at 265 end at 685; six starting at 285 end at 645. The description
    // above fills the space from 90 down to y0, so it shrinks by 20 when there are seven classes.
    const double y0 = groupData.size() == 7 ? 265 : 285;
    for (size_t k = 0; k < groupData.size(); ++k) {
        auto row = View::make(Rect { 10, y0 + 60 * double(k), 250, 60 });
        row->opaque = false;
        auto button = std::make_shared<Button>(Rect { 0, 0, 250, 60 });
        button->setBackgroundImage(Image::named("ButLight.png"), ControlState::Normal);
        button->setBackgroundImage(Image::named("ButDark.png"), ControlState::Selected);
        button->setTintColor(Color::black());
        // showAnotation() finds the class by this number, so groupData must keep its order while
        // these buttons are in use.
        button->tag = int(k);
        button->setTitle(groupData[k]->label, ControlState::Normal);
        // The button's own title is fully transparent. The label laid over it shows the same text,
        // indented by 30.
        button->setTitleColor(Color { 0, 0, 0, 0 }, ControlState::Normal);
        button->addTarget(this, &SymmetryAnnotation::showAnotation, ControlEvent::TouchUpInside);
        row->addSubview(button);
        auto label = std::make_shared<Label>(Rect { 30, 10, 200, 40 });
        label->opaque = false;
        // The label covers the middle of the button, so it must let touches through to it.
        label->userInteractionEnabled = false;
        label->setBackgroundColor(Color { 0, 0, 0, 0 });
        label->setText(groupData[k]->label);
        label->setTextColor(Color::white());
        row->addSubview(label);
        m_info->addSubview(row);
        m_info->bringSubviewToFront(row);
    }
    auto description = std::make_shared<TextView>(Rect { 10, 90, 290, y0 - 90 });
    description->editable = false;
    description->setText(groupDescription);
    description->setTextColor(Color { 2.0f / 3, 2.0f / 3, 2.0f / 3, 1 });
    description->setFont(Font::systemFont(18));
    description->setBackgroundColor(Color::black());
    m_info->addSubview(description);

    auto name = std::make_shared<TextView>(Rect { 10, 30, 290, 60 });
    name->editable = false;
    name->setText(groupName);
    name->setTextColor(Color::white());
    name->setFont(Font::systemFont(36));
    name->setBackgroundColor(Color::black());
    m_info->addSubview(name);

    auto headline = std::make_shared<TextView>(Rect { 30, 20, 650, 80 });
    headline->editable = false;
    headline->setText(groupHeader);
    headline->setFont(Font::named("Papyrus", 42));
    headline->setTextColor(Color { 0.792f, 0.72f, 0.552f, 1 });
    headline->setBackgroundColor(Color::black());
    m_header->addSubview(headline);

    auto close = std::make_shared<Button>(Rect { width - 105, height - 95, 70, 70 });
    close->setImage(Image::named("CrossX.png"), ControlState::Normal);
    close->showsTouchWhenHighlighted = true;
    close->addAction([this](Control&) { m_closer.deselectSample(); }, ControlEvent::TouchUpInside);
    m_info->addSubview(close);
}

// Flips the class and the look of its button together, so that the two stay in step. A tag outside
// groupData is ignored.
void SymmetryAnnotation::showAnotation(Button* sender)
{
    if (!sender || sender->tag < 0 || size_t(sender->tag) >= groupData.size())
        return;
    auto& cls = *groupData[size_t(sender->tag)];
    cls.visible = cls.visible ? 0 : 1;
    sender->setSelected(!sender->isSelected());
    setNeedsDisplay();
}

// Works in two passes, lines first and centres second, so that a disc lies on top of the lines
// that cross in it. The stored types are 1 for a centre, 2 for a mirror and 3 for a glide. The
// rectangle to redraw is not used: the visible classes are drawn whole.
void SymmetryAnnotation::drawRect(QPainter& painter, const Rect&)
{
    const double w = frame().size.width;
    const double h = frame().size.height;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The discs' outline matches the last line drawn: 4 after a mirror, 3 after a glide or when no
    // line was drawn.
    double outline = 3;
    for (const auto& cls : groupData) {
        if (!cls->visible || (cls->type != 2 && cls->type != 3))
            continue;
        // The second test stops at the last complete triple, even if count promises more than
        // coordsn holds.
        for (int i = 0; i < cls->count && size_t(3 * i + 2) < cls->coordsn.size(); ++i) {
            const auto chord = annotationChord(cls->coordsn[size_t(3 * i)], cls->coordsn[size_t(3 * i + 1)],
                                               cls->coordsn[size_t(3 * i + 2)], w, h);
            if (!chord)
                continue;
            const auto [p, q] = *chord;
            if (cls->type == 2)
                mirrLine(painter, float(p.x), float(p.y), float(q.x), float(q.y), cls->color);
            else
                glideLine(painter, float(p.x), float(p.y), float(q.x), float(q.y), cls->color);
            outline = cls->type == 2 ? 4 : 3;
        }
    }
    for (const auto& cls : groupData) {
        if (!cls->visible || cls->type != 1)
            continue;
        for (int i = 0; i < cls->count && size_t(3 * i + 2) < cls->coordsn.size(); ++i) {
            const Point c = annotationCentre(cls->coordsn[size_t(3 * i)], cls->coordsn[size_t(3 * i + 1)],
                                             cls->coordsn[size_t(3 * i + 2)], w, h);
            rotCenter(painter, float(c.x), float(c.y), cls->name, cls->color, outline);
        }
    }
    painter.restore();
}

// Undoes the sRGB curve of each channel, then weighs the channels by how bright they look.
// Channels run from 0 to 1. The grey (0.5, 0.5, 0.5) comes to about 0.21, not 0.5.
double relativeLuminance(double r, double g, double b)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The order of the arguments does not matter. The added 0.05 keeps the division finite for black.
double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Stored without alpha, in a format whose pixels haloFor() can read directly. The marks are
// redrawn because their halos depend on the plate.
void SymmetryAnnotation::setPlate(const Image& plate)
{
    m_plate = plate.displayed().convertToFormat(QImage::Format_RGB32);
    setNeedsDisplay();
}

// Averages the luminance at 49 points from p to q and returns white or black, whichever contrasts
// more, with white on a tie. Over the mid grey of luminance 0.21 white gives 1.05 / 0.26, about 4,
// and black 0.26 / 0.05, about 5.3, so the halo is black. Without a plate it is white.
QColor SymmetryAnnotation::haloFor(Point p, Point q) const
{
    if (m_plate.isNull())
        return Qt::white;
    const double w = frame().size.width, h = frame().size.height;
    // The picture may have another size than the view, so view points are scaled to pixels on each
    // axis separately.
    const double sx = m_plate.width() / w, sy = m_plate.height() / h;
    // The plate's luminance along the part of the segment that lies on it.
    constexpr int kSamples = 48;
    double sum = 0;
    int n = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = double(i) / kSamples;
        const double x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
        if (x < 0 || y < 0 || x >= w || y >= h)
            continue;
        // Rounding in the scaling could reach one pixel past the edge, hence the clamp.
        const QColor c = m_plate.pixelColor(std::min(int(x * sx), m_plate.width() - 1),
                                            std::min(int(y * sy), m_plate.height() - 1));
        sum += relativeLuminance(c.redF(), c.greenF(), c.blueF());
        ++n;
    }
    // A segment wholly off the plate has no samples; it counts as black beneath and gets a white
    // halo.
    const double under = n ? sum / n : 0;
    return contrastRatio(under, 1) >= contrastRatio(under, 0) ? Qt::white : Qt::black;
}

void SymmetryAnnotation::halo(QPainter& painter, Point p, Point q, double width) const
{
    // Piece by piece: a plate of light and dark patches gets a halo that
    // turns from black to white with the patches beneath.
    constexpr double kPiece = 10;
    // A stretch of 95 points becomes 10 pieces of 9.5. A chord of length zero still makes one
    // piece and avoids a division by zero.
    const int pieces = std::max(1, int(std::ceil((q - p).length() / kPiece)));
    QPen pen(Qt::white, width);
    // Round ends overlap where two pieces meet, so no gap shows between them.
    pen.setCapStyle(Qt::RoundCap);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < pieces; ++i) {
        const Point a = p + (q - p) * (double(i) / pieces), b = p + (q - p) * (double(i + 1) / pieces);
        pen.setColor(haloFor(a, b));
        painter.setPen(pen);
        painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
}

void SymmetryAnnotation::rotCenter(QPainter& painter, float x, float y, const std::string& s, Color color, double outline)
{
    // A ring around the black outline that stands out from the plate, arc by arc.
    constexpr int kArcs = 12;
    // The ring's middle lies at radius 20 and its pen is 5 wide, so it covers 17.5 to 22.5. The
    // outline, drawn later and centred on 17.5, hides its inner part.
    constexpr double kRing = kDisc / 2 + 2.5;
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < kArcs; ++i) {
        const double a0 = 2 * std::numbers::pi * i / kArcs, a1 = 2 * std::numbers::pi * (i + 1) / kArcs;
        // The plate just outside this arc.
        const Point out { x + (kRing + 4) * std::cos((a0 + a1) / 2), y + (kRing + 4) * std::sin((a0 + a1) / 2) };
        painter.setPen(QPen(haloFor(out, out), 5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, while a0 and a1 grow
        // clockwise because y points down. The minus signs bring each arc under the spot its
        // colour was sampled from; one arc spans 30 degrees, or 480 sixteenths.
        painter.drawArc(QRectF(x - kRing, y - kRing, 2 * kRing, 2 * kRing), int(-a0 * 180 / std::numbers::pi * 16),
                        int(-(a1 - a0) * 180 / std::numbers::pi * 16));
    }
    painter.setPen(QPen(Qt::black, outline));
    painter.setBrush(qcolor(color));
    painter.drawEllipse(QRectF(x - kDisc / 2, y - kDisc / 2, kDisc, kDisc));
    // A class without a name gets a plain disc; otherwise the first byte of the name is the mark.
    if (s.empty())
        return;
    painter.setPen(Qt::white);
    QFont font = Font::named("Courier", 24).qfont();
    font.setBold(true);
    painter.setFont(font);
    // The point is the left end of the text's baseline, 7.5 left of and 7.5 below the centre.
    painter.drawText(QPointF(x + 10 - kDisc / 2, y + 25 - kDisc / 2), QString::fromUtf8(s.substr(0, 1).c_str()));
}

void SymmetryAnnotation::mirrLine(QPainter& painter, float x1, float y1, float x2, float y2, Color color)
{
    // The halo must come first, as the line is painted over its middle. It is 9 wide under a line
    // of 4, which leaves kHalo showing on each side.
    halo(painter, { x1, y1 }, { x2, y2 }, 4 + 2 * kHalo);
    QPen pen(qcolor(color), 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void SymmetryAnnotation::glideLine(QPainter& painter, float x1, float y1, float x2, float y2, Color color)
{
    // Under the dashes a continuous band: the coloured dashes still tell a glide from a mirror.
    halo(painter, { x1, y1 }, { x2, y2 }, 3 + 2 * kHalo);
    QPen pen(qcolor(color), 3);
    // Round caps also go on each dash and add half the pen's width at both ends, so a dash of 4
    // looks about 7 long and a gap of 6 about 3.
    pen.setCapStyle(Qt::RoundCap);
    // 4 points drawn, 6 left out, starting 2 into the pattern (in pen widths).
    pen.setDashPattern({ 4.0 / 3, 6.0 / 3 });
    pen.setDashOffset(2.0 / 3);
    painter.setPen(pen);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

} // namespace rodozidi
