// Draws the usage screen's figures into a folder: "Usage.pdf", whose page
// lands under the landscape labels through the app's figure placement, and
// "UsagePortrait@2x.png" under the portrait labels. Both show the pen panel's
// rows, boxes behind the label groups and a rosette standing for a drawing.
// Usage: usagefig <bundle folder> [stamp file]
#include "../GeneratorMain.h"
#include "help/UsageFigure.h"
#include "help/UsageScreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <span>

namespace {

using rodozidi::UsageLabel;

// An unknown key falls back to the first label, so a caller gets a valid reference. The list must
// not be empty, since front() on an empty span is undefined.
const UsageLabel& label(std::span<const UsageLabel> labels, const char* key)
{
    const UsageLabel* found = rodozidi::UsageFigure::labelNamed(labels, key);
    return found ? *found : labels.front();
}

// A rounded box behind a group of labels, with an accent bar at its left
// edge in the group's colour.
void groupBoxes(QPainter& p, std::span<const UsageLabel> labels, std::span<const rodozidi::UsageFigure::GroupBox> boxes)
{
    for (const auto& group : boxes) {
        const rodozidi::Rect r = rodozidi::UsageFigure::boxRect(labels, group);
        const QRectF box(r.minX(), r.minY(), r.width(), r.height());
        p.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
        p.setBrush(QColor(30, 34, 48));
        p.drawRoundedRect(box, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(group.accent));
        // The bar is 16 shorter than the box and starts 8 down, leaving 8 free at both ends; a
        // radius of half its width rounds the ends fully.
        p.drawRoundedRect(QRectF(box.left() + 3, box.top() + 8, 5, box.height() - 16), 2.5, 2.5);
    }
}

// The pen panel: a column with one control per row, each joined to its label.
void penColumn(QPainter& p, std::span<const UsageLabel> labels, double left)
{
    // The order matters: the first five rows are drawn as sliders and the rest as buttons, and the
    // last one sets where the panel ends.
    const char* rows[] = { "Usage_W1", "Usage_W2", "Usage_W2a", "Usage_W3", "Usage_W4",
                           "Usage_W5", "Usage_W6", "Usage_W7", "Usage_W8", "Usage_W9" };
    const UsageLabel& head = label(labels, "Usage_P");
    const UsageLabel& lastRow = label(labels, rows[9]);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
    p.setBrush(QColor(22, 24, 30));
    // The panel runs from 44 below the head label's y to 36 below the last row's. With y values of
    // 100 and 500 it starts at 144 and is 392 high, ending at 536.
    p.drawRoundedRect(QRectF(left, head.y + 44, 52, lastRow.y + 36 - head.y - 44), 10, 10);
    for (int i = 0; i < 10; ++i) {
        const UsageLabel& row = label(labels, rows[i]);
        const QPointF c(left + 26, row.y + 13);
        // Hue steps by a tenth from 0 to 0.9, so the last row does not wrap round to the first
        // row's red.
        const QColor tint = QColor::fromHsvF(static_cast<float>(i) / 10.0f, 0.55f, 0.95f);
        p.setPen(QPen(tint, 2));
        // A slider leaves its tint in the brush; without this reset the first button after the
        // sliders would be filled.
        p.setBrush(Qt::NoBrush);
        if (i < 5) { // sliders
            p.drawLine(QPointF(c.x() - 16, c.y()), QPointF(c.x() + 16, c.y()));
            p.setBrush(tint);
            // The knob's centre moves from 12 left of the middle in row 0 to 12 right of it in row
            // 4, staying on the track of 16 either side.
            p.drawEllipse(QPointF(c.x() - 12 + 6 * i, c.y()), 5, 5);
        } else { // buttons
            p.drawRoundedRect(QRectF(c.x() - 13, c.y() - 11, 26, 22), 5, 5);
        }
        p.setPen(QPen(QColor(255, 255, 255, 90), 1, Qt::DotLine));
        p.drawLine(QPointF(left + 52, c.y()), QPointF(row.x - 4, c.y()));
    }
}

// Twelve petals in six-fold mirror symmetry.
void rosette(QPainter& p, QPointF centre, double radius)
{
    // The outer save and restore keep the move to the centre from shifting what the caller draws
    // next; the inner pair keeps the petal turns from adding up.
    p.save();
    p.translate(centre);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
        p.save();
        p.rotate(30.0 * k);
        // Hues alternate, so a turn of 60 degrees keeps the colours while one of 30 swaps them.
        // The partial alpha lets overlapping petals show through each other.
        const QColor petal = QColor::fromHsvF(k % 2 ? 0.08f : 0.55f, 0.7f, 0.9f, 0.55f);
        p.setBrush(petal);
        p.drawEllipse(QRectF(radius * 0.15, -radius * 0.12, radius * 0.85, radius * 0.24));
        p.restore();
    }
    p.setBrush(QColor(250, 235, 180));
    // The painter is already moved to the centre, so the disc belongs at the origin, which centre
    // * 0 gives.
    p.drawEllipse(centre * 0, radius * 0.1, radius * 0.1);
    p.setPen(QPen(QColor(255, 255, 255, 80), 1, Qt::DashLine));
    for (int k = 0; k < 6; ++k) {
        // Six full diameters 30 degrees apart cover all twelve petal axes, as each one runs along
        // two opposite petals.
        const double a = k * std::numbers::pi / 6;
        p.drawLine(QPointF(-radius * std::cos(a), -radius * std::sin(a)),
                   QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    p.restore();
}

// Everything in usage-view points.
void drawLandscape(QPainter& p)
{
    const auto labels = rodozidi::UsageLayout::landscape();
    // The fill comes first because it is opaque and would hide whatever was painted before it.
    p.fillRect(QRectF(0, 0, 1024, 768), QColor(8, 9, 14));
    penColumn(p, labels, 18);
    groupBoxes(p, labels, rodozidi::UsageFigure::kLandscapeBoxes);
    const auto& drawing = rodozidi::UsageFigure::kLandscapeRosette;
    rosette(p, QPointF(drawing.centre.x, drawing.centre.y), drawing.radius);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    p.drawLine(QPointF(350, 628), QPointF(840, 628));
}

void drawPortrait(QPainter& p)
{
    const auto labels = rodozidi::UsageLayout::portrait();
    p.fillRect(QRectF(0, 0, 768, 1024), QColor(8, 9, 14));
    penColumn(p, labels, 10);
    groupBoxes(p, labels, rodozidi::UsageFigure::kPortraitBoxes);
    const auto& drawing = rodozidi::UsageFigure::kPortraitRosette;
    rosette(p, QPointF(drawing.centre.x, drawing.centre.y), drawing.radius);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    p.drawLine(QPointF(350, 140), QPointF(740, 140));
}

bool writePdf(const QString& path)
{
    using namespace rodozidi::UsageFigure;
    QPdfWriter pdf(path);
    // At 72 dots per inch one painter unit is one point, so the page constants can be used
    // directly as coordinates.
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("rodozidi"));
    QPainter p(&pdf);
    if (!p.isActive())
        return false;
    // This fill is in page points and must precede the transform; it also covers page area that
    // the landscape background, once scaled and shifted, may not reach.
    p.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), QColor(8, 9, 14));
    // Page point = view point / scale + shift.
    p.translate(kShiftX, kShiftY);
    // The transform set last acts first, so points are scaled and then shifted. With a scale of 2
    // and a shift of 10, view x 100 lands at 60; in the other order it would land at 55.
    p.scale(1 / kScale, 1 / kScale);
    p.setRenderHint(QPainter::Antialiasing);
    drawLandscape(p);
    return p.end();
}

bool writePortrait(const QString& path)
{
    // Twice the 768 by 1024 view, matching the painter's scale of 2 and the @2x name.
    QImage image(1536, 2048, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        drawPortrait(p);
    }
    QSaveFile file(path);
    // The file is replaced only by commit(), which is reached only if the PNG was fully encoded;
    // after a failure an existing file stays as it was.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    return generatorMain(argc, argv, [](const QDir& dir) {
        if (writePdf(dir.filePath(QStringLiteral("Usage.pdf")))
            && writePortrait(dir.filePath(QStringLiteral("UsagePortrait@2x.png"))))
            return true;
        std::fprintf(stderr, "usagefig: cannot write the figures\n");
        return false;
    });
}
