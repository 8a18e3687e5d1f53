// Writes the pictures of the book's squeeze, shear and deformation pages
// into a folder.
// Usage: planepics <bundle folder> [stamp file]
#include "book/PlanePictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> [stamp file]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    for (const auto& [name, image] : rodozidi::PlanePictures::all()) {
        QSaveFile file(dir.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "planepics: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        std::ofstream stamp(argv[2], std::ios::trunc);
        stamp << "generated\n";
        if (!stamp)
            return 1;
    }
    return 0;
}
