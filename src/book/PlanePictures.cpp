/*
 * Draws icons, strips and tiles in memory, mainly by painting a small motif once for every
 * transform of a list. The motif functions draw about the origin; a placing transform moves the
 * motif off the centre, a symmetry map copies it, and a last shift puts it on the canvas, in that
 * order, because concat() applies its left operand first. The results are paired with file names
 * in all(), which picture() searches. The six tiles share one index across prototileGroups() and
 * the two colour tables, so these must stay in step.
 */
#include "book/PlanePictures.h"

#include "book/LatticeDeformation.h"
#include "platform/QtConvert.h"
#include "symmetry/Rosette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace rodozidi::PlanePictures {

namespace {

constexpr double kPi = std::numbers::pi;

// Both types use the same matrix layout, so the six numbers carry over in order, with no
// transposing.
QTransform toQ(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// A comma with an eye: no symmetry of its own, so every copy shows how it
// was moved. Drawn about the origin, about 60 units long.
void comma(QPainter& p, const QColor& body, const QColor& eye)
{
    // The last curve ends at the starting point (0, -28), so fill and outline close without a
    // closing call.
    QPainterPath path;
    path.moveTo(0, -28);
    path.cubicTo(26, -30, 34, 6, 12, 20);
    path.cubicTo(4, 26, -6, 34, -20, 30);
    path.cubicTo(-6, 22, -2, 12, -10, 4);
    path.cubicTo(-22, -8, -18, -26, 0, -28);
    p.setPen(QPen(body.darker(160), 3));
    p.setBrush(body);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(eye);
    p.drawEllipse(QPointF(6, -12), 6, 6);
}

// A bent leg with a foot, the motif of the legs picture.
void leg(QPainter& p, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, -70);
    path.lineTo(45, -100);
    p.setPen(QPen(colour, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath() fills open paths too, so a brush would turn the bent line into a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(colour.darker(140), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(45, -100), QPointF(70, -88));
}

QImage canvas(int w, int h, const QColor& background)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before painting, even when the
    // background is transparent.
    image.fill(background);
    return image;
}

// The motif drawn once for every map of the list, about the picture's centre.
template<class Draw>
QImage rosettePicture(int side, const std::vector<AffineTransform>& maps, const AffineTransform& place, Draw draw,
                      const QColor& background = QColor(236, 228, 206))
{
    QImage image = canvas(side, side, background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const AffineTransform centre = AffineTransform::makeTranslation(side / 2.0, side / 2.0);
    for (const AffineTransform& map : maps) {
        // The map acts about the origin, so the motif is placed before it and moved to the centre
        // after it. With place (0, -48), a half turn and side 180, the motif's origin goes to (0,
        // -48), then (0, 48), then (90, 138).
        p.setTransform(toQ(place.concat(map).concat(centre)));
        draw(p);
    }
    // A ring marks the centre the rotations keep.
    p.resetTransform();
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(250, 250, 250));
    // The second map tells a rotation from a mirror: a mirror has a negative determinant and gets
    // no ring, nor does a list with a single map.
    if (maps.size() > 1 && !maps[1].isIdentity() && maps[1].determinant() > 0)
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), side * 0.035, side * 0.035);
    return image;
}

std::vector<AffineTransform> turns(int order) { return rosetteTransformations(order, false, RosetteLayout::Interleaved); }

// The rosette lists mirror in the horizontal line; a quarter turn makes it the vertical one.
std::vector<AffineTransform> verticalMirror()
{
    const AffineTransform q = AffineTransform::makeRotation(kPi / 2);
    std::vector<AffineTransform> maps;
    // Turned back, mirrored and turned again, (1, 0) goes to (0, -1), then (0, 1), then (-1, 0):
    // left and right are swapped.
    for (const AffineTransform& m : rosetteTransformations(1, true, RosetteLayout::Interleaved))
        maps.push_back(q.inverted().concat(m).concat(q));
    return maps;
}

QImage smiley()
{
    QImage image = canvas(300, 300, QColor(0, 0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 0), 8));
    p.setBrush(QColor(250, 206, 60));
    // Centred on the mirror line, the face is its own mirror image, so it is painted once, beneath
    // the two halves.
    p.drawEllipse(QPointF(150, 150), 130, 130);
    // Eyes and mouth repeated by the mirror, so the face is a true mirror picture.
    for (const AffineTransform& m : verticalMirror()) {
        // The shifts make x = 150 the mirror line: the eye at x 100 becomes -50, then 50, then
        // 200.
        p.setTransform(toQ(AffineTransform::makeTranslation(-150, -150).concat(m).concat(
            AffineTransform::makeTranslation(150, 150))));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 30, 10));
        p.drawEllipse(QPointF(100, 110), 16, 24);
        p.setPen(QPen(QColor(150, 40, 30), 12, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The half mouth ends on x = 150, where its mirror copy continues it.
        QPainterPath mouth;
        mouth.moveTo(70, 180);
        mouth.quadTo(100, 235, 150, 238);
        p.drawPath(mouth);
    }
    return image;
}

QImage butterfly()
{
    QImage image = canvas(300, 300, QColor(0, 0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const AffineTransform& m : verticalMirror()) {
        p.setTransform(toQ(AffineTransform::makeTranslation(-150, -150).concat(m).concat(
            AffineTransform::makeTranslation(150, 150))));
        QPainterPath wing;
        // The wing starts and ends on x = 150, so it meets its mirror copy there.
        wing.moveTo(150, 140);
        wing.cubicTo(120, 20, 10, 20, 30, 110);
        wing.cubicTo(40, 150, 100, 150, 150, 150);
        wing.cubicTo(90, 170, 40, 230, 80, 260);
        wing.cubicTo(120, 280, 140, 210, 150, 170);
        p.setPen(QPen(QColor(40, 20, 60), 5));
        p.setBrush(QColor(90, 120, 220));
        p.drawPath(wing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 190, 60));
        p.drawEllipse(QPointF(80, 90), 18, 18);
        p.setBrush(QColor(230, 80, 90));
        p.drawEllipse(QPointF(100, 220), 12, 12);
    }
    p.resetTransform();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 60));
    // Painted last to cover the seam between the wings; x from 142 to 158 is centred on the mirror
    // line.
    p.drawRoundedRect(QRectF(142, 90, 16, 150), 8, 8);
    return image;
}

QImage legs()
{
    // The transparent background replaces the default paper colour, so only the legs and the
    // centre ring are painted.
    return rosettePicture(300, turns(3), AffineTransform::makeTranslation(0, -10),
                          [](QPainter& p) { leg(p, QColor(40, 110, 170)); }, QColor(0, 0, 0, 0));
}

// The icons of the surviving-symmetries demo lie on round cards: a square
// card turned by a third stands askew on its base, a disc lands on itself,
// so only the motif tells whether a turn or flip fits.
QImage roundCard(QImage image)
{
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // Two pixels of margin keep the smoothed edge inside the picture: a side of 180 gives radius
    // 88. The radius comes from the width alone, so the picture should be square.
    const double radius = image.width() / 2.0 - 2;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // DestinationIn keeps the picture only where the source is opaque. An ellipse drawn directly
    // would affect just the pixels it covers and leave the corners standing, so a full-size mask
    // with transparent corners is drawn instead.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QImage disc(image.size(), QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        // The block ends this painter before the mask is read as an image.
        QPainter d(&disc);
        d.setRenderHint(QPainter::Antialiasing);
        d.setPen(Qt::NoPen);
        d.setBrush(Qt::black);
        d.drawEllipse(centre, radius, radius);
    }
    p.drawImage(0, 0, disc);
    return image;
}

QImage rotationIcon(int order, const QColor& body)
{
    return roundCard(rosettePicture(180, turns(order), AffineTransform::makeTranslation(0, -48),
                                    [body](QPainter& p) { comma(p, body, QColor(250, 250, 240)); }));
}

QImage mirrorIcon()
{
    // The motif stands 40 pixels left of the mirror line, so its copy appears 40 pixels to the
    // right instead of on top of it.
    return roundCard(rosettePicture(180, verticalMirror(), AffineTransform::makeTranslation(-40, 0),
                                    [](QPainter& p) { comma(p, QColor(60, 150, 90), QColor(250, 250, 240)); }));
}

// Copies every kGlideStep pixels, each the previous one flipped over the middle row.
QImage glideStrip()
{
    QImage image = canvas(750, 80, QColor(236, 228, 206));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const AffineTransform flip = LatticeDeformation::iconSymmetry(LatticeDeformation::Icon::Glide);
    const AffineTransform place = AffineTransform::makeRotation(-kPi / 2).concat(AffineTransform::makeScale(0.7, 0.7))
                                      .concat(AffineTransform::makeTranslation(0, -16));
    AffineTransform glide;
    // The bound reaches one step past the right edge: k runs from 0 to 12, and the last motif,
    // placed at x 766, still shows its left part.
    for (int k = 0; k * kGlideStep < 750 + kGlideStep; ++k) {
        p.setTransform(toQ(place.concat(glide).concat(AffineTransform::makeTranslation(10, 40))));
        comma(p, QColor(170, 70, 60), QColor(250, 250, 240));
        // The step is added after painting, so copy 0 is unflipped. Two steps cancel the flip and
        // leave a plain shift of 126 pixels.
        glide = glide.concat(flip).concat(AffineTransform::makeTranslation(kGlideStep, 0));
    }
    p.resetTransform();
    p.setPen(QPen(QColor(150, 140, 120), 1));
    p.drawLine(QPointF(0, 40), QPointF(750, 40));
    return image;
}

// One lattice cell of the wallpaper of `group` on the square lattice.
QImage prototile(ListBuilder group, const QColor& background, const QColor& body)
{
    const int side = kTileSide;
    QImage image = canvas(side, side, background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Point bas1 { double(side), 0 }, bas2 { 0, double(side) };
    const AffineTransform place = AffineTransform::makeScale(0.9, 0.9).concat(
        AffineTransform::makeTranslation(side * 0.27, side * 0.2));
    for (const LatticeMap& entry : listRecipe(group).entries) {
        const AffineTransform map = entry.toDocument(bas1, bas2);
        // Neighbouring cells are painted too, because their motifs can hang over this cell's edge.
        // Without these 25 shifts the tile would lack those parts, and its repeats would show cut
        // motifs at the joins. For i = 1 and j = -1 the shift is (200, -200).
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) {
                const AffineTransform shift = AffineTransform::makeTranslation(i * bas1.x + j * bas2.x, i * bas1.y + j * bas2.y);
                p.setTransform(toQ(place.concat(map).concat(shift)));
                comma(p, body, QColor(250, 250, 240));
            }
    }
    return image;
}

const std::array<QColor, 6> kTileBackgrounds { QColor(240, 226, 190), QColor(210, 230, 240), QColor(235, 215, 225),
                                               QColor(220, 236, 205), QColor(245, 232, 210), QColor(225, 220, 240) };
const std::array<QColor, 6> kTileBodies { QColor(190, 80, 50), QColor(40, 100, 170), QColor(150, 50, 120),
                                          QColor(60, 130, 60), QColor(200, 120, 30), QColor(90, 70, 170) };

// A small grid under the deformation, with the motif in its middle.
QImage deformationButton(int index)
{
    QImage image = canvas(120, 120, QColor(30, 30, 36));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const AffineTransform t = LatticeDeformation::squeezeTransform(index);
    // Deforming about (60, 60) instead of the corner keeps the grid in the middle of the button.
    // Pen widths are deformed along with the lines.
    const AffineTransform about = AffineTransform::makeTranslation(-60, -60).concat(t).concat(
        AffineTransform::makeTranslation(60, 60));
    p.setTransform(toQ(about));
    p.setPen(QPen(QColor(200, 200, 210), 2));
    for (int k = 0; k <= 4; ++k) {
        p.drawLine(QPointF(20 + 20 * k, 20), QPointF(20 + 20 * k, 100));
        p.drawLine(QPointF(20, 20 + 20 * k), QPointF(100, 20 + 20 * k));
    }
    p.setPen(QPen(QColor(250, 200, 60), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(60, 60), 30, 30);
    return image;
}

QImage tileButton(int index)
{
    // The index must be 0 to 5, since operator[] does not check it. The 200-pixel tile shrinks to
    // 60, and four copies show how its edges join.
    const QImage tile = prototile(prototileGroups()[size_t(index)], kTileBackgrounds[size_t(index)], kTileBodies[size_t(index)]);
    QImage image = canvas(120, 120, QColor(0, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawImage(QRectF(60 * i, 60 * j, 60, 60), tile);
    return image;
}

} // namespace

const std::array<ListBuilder, 6>& prototileGroups()
{
    // Built on the first call and kept afterwards, so the returned reference does not dangle.
    static const std::array<ListBuilder, 6> groups { ListBuilder::P1,  ListBuilder::P2,  ListBuilder::PG,
                                                     ListBuilder::PMG, ListBuilder::PGG, ListBuilder::P4 };
    return groups;
}

std::vector<std::pair<std::string, QImage>> all()
{
    // Every call redraws all 26 pictures: these 8 and three for each of the 6 indices. File names
    // count from 1, so RBut1.png is index 0.
    std::vector<std::pair<std::string, QImage>> pictures = {
        { "Smiley.png", smiley() },
        { "Butterfly.png", butterfly() },
        { "Legs.png", legs() },
        { "RTwoFold.png", rotationIcon(2, QColor(200, 90, 50)) },
        { "RThreeFold.png", rotationIcon(3, QColor(50, 110, 180)) },
        { "RFourFold.png", rotationIcon(4, QColor(150, 60, 140)) },
        { "RMirror.png", mirrorIcon() },
        { "RGlide.png", glideStrip() },
    };
    for (int k = 0; k < 6; ++k) {
        pictures.emplace_back("RBut" + std::to_string(k + 1) + ".png", deformationButton(k));
        pictures.emplace_back("Prototile" + std::to_string(k + 1) + ".png",
                              prototile(prototileGroups()[size_t(k)], kTileBackgrounds[size_t(k)], kTileBodies[size_t(k)]));
        pictures.emplace_back("Sbut" + std::to_string(k + 1) + ".png", tileButton(k));
    }
    return pictures;
}

QImage picture(const std::string& name)
{
    // The whole list is drawn to return one picture, so a caller wanting several should call all()
    // once. The returned QImage shares ownership of its pixels and outlives the temporary list.
    for (auto& [n, image] : all())
        if (n == name)
            return image;
    return {};
}

} // namespace rodozidi::PlanePictures
