// Precompiled for targets that use Qt: the standard headers and the Qt Gui
// headers that most of the view layer's sources reach.
#pragma once

#include "std.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
