// Writes the pictures of the book's squeeze, shear and deformation pages
// into a folder.
// Usage: planepics <bundle folder> [stamp file]
#include "../GeneratorMain.h"
#include "book/PlanePictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    return generatorMain(argc, argv, [](const QDir& dir) {
        for (const auto& [name, image] : rodozidi::PlanePictures::all()) {
            QSaveFile file(dir.filePath(QString::fromStdString(name)));
            if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
                std::fprintf(stderr, "planepics: cannot write %s\n", name.c_str());
                return false;
            }
        }
        return true;
    });
}
