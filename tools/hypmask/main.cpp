// Writes the hyperbolic disc masks ("hypmask_*.png") into the bundle folder:
// hypmask <bundle dir> <stamp file>.
#include "gpu/HyperbolicDisc.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>

// Renders each mask the disc code lists as a square premultiplied RGBA picture and saves it as PNG
// under the name that mask carries. The first failed save ends the run, and the stamp is written
// last, so it is only renewed when every mask was saved.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hypmask <bundle dir> <stamp file>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    for (const auto& info : rodozidi::hyp::masks()) {
        const auto bytes = rodozidi::hyp::maskImage(info);
        const int N = rodozidi::hyp::kMaskSide;
        QImage image(N, N, QImage::Format_RGBA8888_Premultiplied);
        // Copied row by row through scanLine; the source must be tightly packed, with row y
        // starting at byte y * N * 4.
        for (int y = 0; y < N; ++y)
            std::memcpy(image.scanLine(y), bytes.data() + static_cast<size_t>(y) * N * 4, static_cast<size_t>(N) * 4);
        const QString path = dir + QLatin1Char('/') + QLatin1String(info.name);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "hypmask: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    if (!stamp.open(QIODevice::WriteOnly)) return 1;
    stamp.write("hypmask\n");
    return 0;
}
