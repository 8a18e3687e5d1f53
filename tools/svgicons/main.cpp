// Renders every SVG icon of a folder into the bundle as NAME.png (one pixel
// per point) and NAME@2x.png (two), the size in points being the SVG's own.
// Usage: svgicons <svg folder> <bundle folder> [stamp file]
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <fstream>

namespace {

// The image is the SVG's default size times scale, so a 24 by 30 icon at scale 2 becomes 48 by 60
// pixels, and the drawing is stretched to fill it. The size must not be empty, which main checks
// first, because a QImage of empty size is null and can be neither painted nor saved.
bool render(QSvgRenderer& svg, const QString& path, int scale)
{
    const QSize size = svg.defaultSize() * scale;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this the parts the SVG leaves bare would
    // show noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "svgicons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <svg folder> <bundle folder> [stamp file]\n", argv[0]);
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir bundle(QString::fromLocal8Bit(argv[2]));
    if (!bundle.exists() && !QDir().mkpath(bundle.path())) {
        std::fprintf(stderr, "svgicons: cannot make %s\n", argv[2]);
        return 1;
    }
    bool ok = true;
    for (const QFileInfo& file : sources.entryInfoList({ "*.svg" }, QDir::Files, QDir::Name)) {
        QSvgRenderer svg(file.filePath());
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            std::fprintf(stderr, "svgicons: %s is not a drawable SVG\n", qPrintable(file.filePath()));
            ok = false;
            continue;
        }
        // Only the last suffix is dropped, so "a.b.svg" yields "a.b.png".
        const QString base = bundle.filePath(file.completeBaseName());
        // The call stands left of && so that it still runs after an earlier failure; one bad icon
        // does not stop the others.
        ok = render(svg, base + ".png", 1) && ok;
        ok = render(svg, base + "@2x.png", 2) && ok;
    }
    if (!ok)
        return 1;
    if (argc == 4) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << "generated\n";
        if (!stamp)
            return 1;
    }
    return 0;
}
