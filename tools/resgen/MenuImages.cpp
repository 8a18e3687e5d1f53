/*
 * Paints the colour wheel pixel by pixel and cuts the cloth buttons out of the rendered papers.
 * menuImages() lists both at two scales as closures, with the scale fixed inside, so drawing waits
 * until the caller runs them. The wheel is computed afresh for its scale instead of being resized.
 */
#include "MenuImages.h"

#include "Icons.h"
#include "Papers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::resgen {

namespace {

// Hue (0..1) at full saturation and brightness, as red, green and blue 0..1.
void hueColour(double h, double rgb[3])
{
    // Splits the circle into six sectors with one channel rising or falling in each. For h = 0.75,
    // k is 4.5, so sector 4 with f = 0.5 gives (0.5, 0, 1). fmod takes h = 1 back to red.
    const double k = std::fmod(h, 1.0) * 6;
    const int sector = std::clamp(static_cast<int>(k), 0, 5);
    const double f = k - sector;
    const double up = f;
    const double down = 1 - f;
    const double table[6][3] = { { 1, up, 0 }, { down, 1, 0 }, { 0, 1, up }, { 0, down, 1 }, { up, 0, 1 }, { 1, 0, down } };
    for (int c = 0; c < 3; ++c)
        rgb[c] = table[sector][c];
}

int toByteRounded(double v)
{
    return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
}

const Paper* paperNamed(const std::string& name)
{
    for (const Paper& p : papers())
        if (p.name == name)
            return &p;
    return nullptr;
}

// The top left corner of a paper, as the page's button shows it.
QImage paperButton(const Paper& paper, double scale)
{
    // Renders the whole paper, then shrinks its 128 pixel corner to 50 or 100 pixels.
    const QImage full = renderPaper(paper);
    const int side = static_cast<int>(std::lround(50 * scale));
    return full.copy(0, 0, 128, 128).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage renderWheel(double scale)
{
    const int size = static_cast<int>(std::lround(kWheelPoints * scale));
    const double radius = kWheelPoints / 2;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int j = 0; j < size; ++j) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < size; ++i) {
            // Pixel centres, in points from the wheel's middle.
            const double x = (i + 0.5) / scale - radius;
            const double y = (j + 0.5) / scale - radius;
            const double r = std::hypot(x, y);
            // A centre exactly on the rim gets 0.5; coverage reaches 0 half a pixel outside and 1
            // half a pixel inside.
            const double coverage = std::clamp((radius - r) * scale + 0.5, 0.0, 1.0);
            if (coverage <= 0) {
                row[i] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Screen y runs down: the hue turns counter-clockwise as seen.
            double h = std::atan2(-y, x) / (2 * std::numbers::pi);
            if (h < 0)
                h += 1;
            double rgb[3];
            hueColour(h, rgb);
            // Rim centres may lie just outside the radius, hence the cap. At half the radius s is
            // 0.25, so the hue is mixed with three quarters white.
            const double s = std::min(r * r / (radius * radius), 1.0);
            row[i] = qRgba(toByteRounded(s * rgb[0] + 1 - s), toByteRounded(s * rgb[1] + 1 - s),
                           toByteRounded(s * rgb[2] + 1 - s), toByteRounded(coverage));
        }
    }
    return image;
}

std::vector<GeneratedImage> menuImages()
{
    std::vector<GeneratedImage> images;
    for (double scale : { 1.0, 2.0 }) {
        images.push_back({ scaledName("Wheel.png", scale), [scale] { return renderWheel(scale); } });
        const struct {
            const char* button;
            const char* paper;
        } cloth[] = { { "LinnenBut.png", "Linnen.png" }, { "Linnen2But.png", "Linnen2.png" },
                      { "Linnen3But.png", "Linnen3.png" } };
        // A cloth missing from the paper table simply gets no button.
        for (const auto& c : cloth)
            if (const Paper* paper = paperNamed(c.paper))
                images.push_back({ scaledName(c.button, scale), [paper, scale] { return paperButton(*paper, scale); } });
    }
    return images;
}

} // namespace rodozidi::resgen
