// Draws the kaleidoscope's three pictures (Kbild1S.jpg, Kbild2S.jpg,
// Kbild4S.jpg) into the bundle folder given as the first argument, then
// touches the stamp file given as the second. The wallpaper group pictures
// the orbifold count shows are the pattern book's plates (samplergen).

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>


namespace {

// A small generator of our own, so the pictures are the same on every machine.
class Dice {
public:
    // The seed fixes the whole sequence, so adding or removing one draw changes everything drawn
    // after it in that picture.
    explicit Dice(uint32_t seed) : m_state(seed) {}
    double next()
    {
        // Unsigned overflow is intended here: it is the generator's modulo 2^32.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so only the upper 24 are used; the
        // result runs from 0 up to, but not including, 1.
        return double(m_state >> 8) / double(1u << 24);
    }
    double in(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t m_state;
};

const double kPi = 3.14159265358979323846;

bool save(const QImage& image, const std::string& folder, const std::string& name)
{
    const QString path = QString::fromStdString(folder + "/" + name);
    // With no format given, Qt picks it from the file suffix, so the name must end in .jpg; 90 is
    // the quality. The folder must already exist.
    if (!image.save(path, nullptr, 90)) {
        std::fprintf(stderr, "kaleidogen: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

// Warm flowers on a sunset: petals of many colours, overlapping.
QImage flowers()
{
    QImage image(600, 450, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 450);
    sky.setColorAt(0, QColor(250, 170, 60));
    sky.setColorAt(0.5, QColor(210, 60, 90));
    sky.setColorAt(1, QColor(60, 20, 90));
    p.fillRect(image.rect(), sky);
    Dice dice(7);
    // The last flowers stand where the kaleidoscope's triangle starts.
    const QPointF under[3] = { { 262, 262 }, { 300, 235 }, { 232, 296 } };
    for (int f = 0; f < 31; ++f) {
        const QPointF c = f < 28 ? QPointF(dice.in(0, 600), dice.in(0, 450)) : under[f - 28];
        // The three fixed flowers come last and so lie on top, with radii 55, 45 and 35; they take
        // no draws for place or size.
        const double r = f < 28 ? dice.in(25, 70) : 55 - 10 * (f - 28);
        // The upper bound is excluded and the cast truncates, giving 5 to 8 petals.
        const int petals = 5 + int(dice.in(0, 4));
        const QColor petal = QColor::fromHsvF(float(dice.in(0, 1)), float(dice.in(0.5, 0.9)), float(dice.in(0.75, 1)));
        const double turn = dice.in(0, 2 * kPi);
        p.setPen(QPen(petal.darker(160), 2));
        for (int k = 0; k < petals; ++k) {
            const double a = turn + 2 * kPi * k / petals;
            // Without save and restore, each petal's shift and turn would add to the previous
            // one's.
            p.save();
            p.translate(c);
            p.rotate(a * 180 / kPi);
            QRadialGradient shade(QPointF(r * 0.5, 0), r * 0.6);
            shade.setColorAt(0, petal.lighter(130));
            shade.setColorAt(1, petal);
            p.setBrush(shade);
            // In the turned frame the petal lies along the x axis from the flower's centre to
            // distance r; the gradient uses the same frame and turns with it.
            p.drawEllipse(QPointF(r * 0.5, 0), r * 0.5, r * 0.2);
            p.restore();
        }
        // Drawn after the petals to cover the point where they meet.
        p.setBrush(QColor(255, 230, 80));
        p.setPen(QPen(QColor(140, 80, 10), 2));
        p.drawEllipse(c, r * 0.16, r * 0.16);
    }
    return image;
}

// Cool glass shards: translucent triangles in blues, greens and violets.
QImage shards()
{
    QImage image(600, 450, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(10, 30, 60));
    Dice dice(11);
    for (int s = 0; s < 90; ++s) {
        // Centres may lie up to 30 pixels outside, so shards also cross the picture's border.
        const QPointF c(dice.in(-30, 630), dice.in(-30, 480));
        QPolygonF shard;
        const int corners = 3 + int(dice.in(0, 3));
        for (int k = 0; k < corners; ++k) {
            // Each corner stays in the first 0.6 of its own sector, which keeps the corners in
            // turning order. With three corners a sector is 120 degrees, so neighbours are at
            // least 48 degrees apart.
            const double a = 2 * kPi * (k + dice.in(0, 0.6)) / corners;
            const double r = dice.in(20, 80);
            shard << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        const QColor glass = QColor::fromHsvF(float(dice.in(0.3, 0.85)), float(dice.in(0.4, 1)), float(dice.in(0.5, 1)),
                                              float(dice.in(0.35, 0.75)));
        p.setBrush(glass);
        p.setPen(QPen(QColor(230, 245, 255, 160), 1.5));
        p.drawPolygon(shard);
    }
    return image;
}

// Sweets: striped rings and dots on a pale ground.
QImage sweets()
{
    QImage image(600, 450, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(245, 236, 220));
    Dice dice(23);
    for (int s = 0; s < 40; ++s) {
        const QPointF c(dice.in(0, 600), dice.in(0, 450));
        const double r = dice.in(15, 60);
        const float hue = float(dice.in(0, 1));
        // Largest disc first: each smaller one covers the middle of the last, leaving rings. The
        // other order would show only the biggest disc.
        for (int ring = 5; ring >= 1; --ring) {
            p.setPen(Qt::NoPen);
            // The hue must stay within 0 to 1, so it wraps: 0.9 at ring 5 gives 1.3, which becomes
            // 0.3. Odd rings are strong, even ones pale.
            p.setBrush(QColor::fromHsvF(std::fmod(hue + 0.08f * float(ring), 1.0f), ring % 2 ? 0.85f : 0.25f,
                                        ring % 2 ? 0.9f : 1.0f));
            p.drawEllipse(c, r * ring / 5, r * ring / 5);
        }
    }
    p.setPen(QPen(QColor(40, 40, 40), 3));
    for (int l = 0; l < 12; ++l) {
        const QPointF a(dice.in(0, 600), dice.in(0, 450));
        p.drawLine(a, a + QPointF(dice.in(-120, 120), dice.in(-120, 120)));
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kaleidogen <bundle folder> <stamp file>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    // The chain stops at the first failed save, and later pictures are then not drawn at all.
    const bool ok = save(flowers(), folder, "Kbild1S.jpg") && save(shards(), folder, "Kbild2S.jpg")
        && save(sweets(), folder, "Kbild4S.jpg");

    if (!ok)
        return 1;
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    // Opening for writing creates or empties the file, which is all the stamp needs; a failure
    // here also counts as a failed run.
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
