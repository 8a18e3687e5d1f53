// Draws the program's icon from rodozidi.svg into the sizes of the hicolor
// icon theme: <out>/<n>x<n>/apps/rodozidi.png.
// Usage: iconmaker <svg> <out folder> <stamp file>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <fstream>

// Renders the vector picture afresh at each size instead of scaling one bitmap, and stops at the
// first failure. It returns 2 for a wrong argument count and 1 for an invalid picture or a failed
// write.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <svg> <out folder> <stamp file>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid())
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int n : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        // Painting must end before the image is saved and destroyed.
        p.end();
        // Both %1 marks take the same number: 16 gives /16x16/apps.
        const QString dir = out + QStringLiteral("/%1x%1/apps").arg(n);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/rodozidi.png"), "PNG"))
            return 1;
    }
    // Written last, so a failed icon leaves the stamp untouched.
    std::ofstream stamp(argv[3], std::ios::trunc);
    stamp << "generated\n";
    return stamp ? 0 : 1;
}
