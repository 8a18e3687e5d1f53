/*
 * Builds the icon list and the pictures behind it. icons() pairs bundle names with closures that
 * take a scale, and the drawing happens when a closure is called. SVG sources found in the icon
 * folder go through renderSvg(), while the hue wheel, group buttons and nibs are painted in code.
 * The painting code works in points and lets the painter's scale map them to pixels, so one
 * routine serves both sizes.
 */
#include "Icons.h"

#include "Brushes.h"
#include "GroupIcons.h"

#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

#ifndef RODOZIDI_ICON_SOURCE_DIR
#error "RODOZIDI_ICON_SOURCE_DIR must name resources/icons"
#endif

namespace rodozidi::resgen {

namespace {

// Takes points and gives pixels. The fill is needed because a new QImage has uninitialised memory,
// and the icons leave parts of it unpainted.
QImage blank(double width, double height, double scale)
{
    QImage image(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor accent()
{
    return QColor::fromRgba(kIconAccent);
}

// A ring of every hue, the hue button's picture.
QImage hueWheel(double scale)
{
    QImage image = blank(50, 50, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QConicalGradient hues(25, 25, 0);
    // Thirteen stops for twelve hues: i = 12 wraps to hue 0, so the end of the turn meets its
    // start without a jump.
    for (int i = 0; i <= 12; ++i)
        hues.setColorAt(i / 12.0, QColor::fromHsvF(i % 12 / 12.0, 1, 1));
    // The path's default odd-even fill turns the inner ellipse into a hole.
    QPainterPath ring;
    ring.addEllipse(QPointF(25, 25), 21, 21);
    ring.addEllipse(QPointF(25, 25), 11, 11);
    p.fillPath(ring, hues);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(25, 25), 21, 21);
    p.drawEllipse(QPointF(25, 25), 11, 11);
    return image;
}

// Nib k (1..8) of the nib button: the nib's own shape, turned by 45 degrees
// as the brush page shows its nibs, in a rounded frame.
QImage nibIcon(const BrushImage& nib, double scale, QColor colour)
{
    QImage image = blank(50, 50, scale);
    // The mask is made at the pixel size it will cover, 40 points or 80 pixels at 2x, so drawing
    // it does not enlarge it.
    const int side = static_cast<int>(std::lround(40 * scale));
    const Plane mask = renderShape(nib.shape, side);
    QImage tinted(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int a = toByte(mask.at(x, y));
            row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), a));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, 46, 46), 8, 8);
    // The origin moves to the icon's centre first, so that the rotation turns the nib about its
    // own middle.
    p.translate(25, 25);
    p.rotate(45);
    p.drawImage(QRectF(-20, -20, 40, 40), tinted);
    return image;
}

// Returns a pointer into the brush table, or nullptr when no sharp name matches.
const BrushImage* brushNamed(const std::string& sharpName)
{
    for (const BrushImage& b : brushImages())
        if (b.sharpName == sharpName)
            return &b;
    return nullptr;
}

} // namespace

// Expects whole scales, since the cast drops a fraction. The suffix goes before the last dot, or
// at the end of a name without one.
std::string scaledName(const std::string& name, double scale)
{
    if (scale == 1)
        return name;
    std::string suffix = "@";
    suffix.append(std::to_string(static_cast<int>(scale))).append("x");
    std::string scaled = name;
    const auto dot = scaled.rfind('.');
    scaled.insert(dot == std::string::npos ? scaled.size() : dot, suffix);
    return scaled;
}

// Returns a null image, after a message, when the source cannot be read or parsed. A white of 0
// means no recolouring.
QImage renderSvg(const std::string& file, double scale, unsigned white)
{
    QFile in(QStringLiteral(RODOZIDI_ICON_SOURCE_DIR "/") + QString::fromStdString(file));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "resgen: cannot read icon %s\n", file.c_str());
        return {};
    }
    QByteArray svg = in.readAll();
    if (white) {
        // The swap works on the SVG text before parsing, so it matches just the lowercase
        // six-digit spelling. HexRgb leaves out the alpha: 0xff4dccff becomes "#4dccff".
        const QByteArray colour = QColor::fromRgba(white).name(QColor::HexRgb).toLatin1();
        svg.replace("#ffffff", colour);
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "resgen: icon %s is not valid SVG\n", file.c_str());
        return {};
    }
    const QSize points = renderer.defaultSize();
    QImage image = blank(points.width(), points.height(), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, image.width(), image.height()));
    return image;
}

std::vector<Icon> icons()
{
    std::vector<Icon> list;
    // The closure copies file and white because it runs after this call's locals are gone. With a
    // source given, the bundle name and the file differ: "DynSpeedB.png" is drawn from
    // DynSpeed.svg.
    auto svg = [&list](const std::string& name, unsigned white = 0, const std::string& source = {}) {
        const std::string file = (source.empty() ? name : source) + ".svg";
        list.push_back({ name + ".png", [file, white](double scale) { return renderSvg(file, scale, white); } });
    };
    // Every icon source is drawn under its own name; an icon added to the
    // folder reaches the bundle without being listed here.
    const QDir folder(QStringLiteral(RODOZIDI_ICON_SOURCE_DIR));
    // Sorting by name keeps the list's order independent of the file system's.
    const QStringList sources = folder.entryList({ QStringLiteral("*.svg") }, QDir::Files, QDir::Name);
    for (const QString& source : sources)
        svg(source.chopped(4).toStdString());
    // The dynamic-input buttons also have a selected face in the accent colour.
    for (const char* input : { "DynSpeed", "DynPressure", "DynTilt", "DynLength", "DynManual" }) {
        std::string selected = input;
        selected.push_back('B');
        svg(selected, kIconAccent, input);
    }
    list.push_back({ "HueWheel2.png", hueWheel });
    // The symmetry chooser's group buttons come from the symmetry tables.
    for (const GroupIcon& group : groupIcons()) {
        // Holding a reference is fine here: groupIcons() returns a static table.
        list.push_back({ "d" + group.group + ".png", [&group](double scale) { return renderGroupIcon(group, scale, false); } });
        list.push_back({ "q" + group.group + ".png", [&group](double scale) { return renderGroupIcon(group, scale, true); } });
    }

    // Nibs 1..8 are the brushes 3..10.
    const char* nibs[] = { "Brush9.png", "Brush10.png", "Brush11.png", "Brush13.png",
                           "Brush14.png", "Brush15.png", "Brush16.png", "Brush17.png" };
    for (int k = 1; k <= 8; ++k) {
        const BrushImage* nib = brushNamed(nibs[k - 1]);
        // A nib whose brush is missing from the table loses both its faces, without a message.
        if (!nib)
            continue;
        std::string base = "NibIcon";
        base.append(std::to_string(k));
        list.push_back({ base + ".png", [nib](double scale) { return nibIcon(*nib, scale, Qt::white); } });
        // append() changes base itself, so this must follow the plain name: "NibIcon1.png" first,
        // then "NibIcon1Bl.png".
        list.push_back({ base.append("Bl.png"), [nib](double scale) { return nibIcon(*nib, scale, accent()); } });
    }
    return list;
}

} // namespace rodozidi::resgen
