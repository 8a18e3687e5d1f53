/*
 * Gathers named render closures from the brush, paper, icon and menu tables, then writes their
 * results as PNG files. catalog() itself draws nothing; writeAll() renders an image just before
 * saving it, so the pictures are not held in memory together. The first failure ends the run, and
 * files committed before it stay in place.
 */
#include "Catalog.h"

#include "Brushes.h"
#include "Icons.h"
#include "MenuImages.h"
#include "Papers.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace rodozidi::resgen {

std::vector<GeneratedImage> catalog()
{
    std::vector<GeneratedImage> images;
    // The closures refer to table entries, so the brush and paper tables must outlive the returned
    // list.
    for (const BrushImage& b : brushImages()) {
        if (!b.sharpName.empty())
            images.push_back({ b.sharpName, [&b] { return renderSharp(b); } });
        if (!b.blurredName.empty())
            images.push_back({ b.blurredName, [&b] { return renderBlurred(b); } });
    }
    for (const Paper& p : papers())
        images.push_back({ p.name, [&p] { return renderPaper(p); } });
    images.push_back({ "BackPic.png", [] { return renderBackPicture(512); } });
    for (const Icon& icon : icons())
        for (double scale : { 1.0, 2.0 })
            images.push_back({ scaledName(icon.name, scale), [render = icon.render, scale] { return render(scale); } });
    for (GeneratedImage& image : menuImages())
        images.push_back(std::move(image));
    return images;
}

bool writeAll(const std::string& folder)
{
    const QDir dir(QString::fromStdString(folder));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "resgen: cannot create %s\n", folder.c_str());
        return false;
    }
    for (const GeneratedImage& image : catalog()) {
        // Written under a temporary name and renamed, so an interrupted build
        // never leaves a truncated image behind.
        QSaveFile file(dir.filePath(QString::fromStdString(image.name)));
        // A failed SVG render yields a null image, which save() refuses, so it ends the run here
        // too.
        if (!file.open(QIODevice::WriteOnly) || !image.render().save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "resgen: cannot write %s in %s\n", image.name.c_str(), folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace rodozidi::resgen
