// Paints a view tree with QPainter: background, content image, the view's own
// drawing, subviews back to front, then the border on top. The window and
// headless screenshots use the same code.
#pragma once

#include <QImage>

class QPainter;

namespace rodozidi {

class Image;
class View;

// Draws `view` with the painter placed in its superview's coordinates.
void renderView(QPainter& painter, View& view, double opacity = 1);
// The view alone, in its own bounds, at `scale` pixels per point; its own
// transform, alpha and hidden flag are not applied. Lays the tree out first.
QImage renderToImage(View& view, double scale = 1);
// The same as a picture of `scale` pixels per point (the platform's view snapshot).
Image snapshotView(View& view, double scale = 1);

} // namespace rodozidi
