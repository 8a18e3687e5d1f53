// The shared command line (GeneratorCommandLine.h) for the generators that
// draw with Qt: the folder is made if missing.
#pragma once

#include "GeneratorCommandLine.h"

#include <QDir>
#include <QGuiApplication>

#include <functional>

inline int generatorMain(int argc, char** argv, const std::function<bool(const QDir&)>& write)
{
    return generatorCommandLine(argc, argv, [&](const char* folder) {
        QGuiApplication app(argc, argv);
        const QDir dir(QString::fromLocal8Bit(folder));
        return dir.mkpath(QStringLiteral(".")) && write(dir);
    });
}
