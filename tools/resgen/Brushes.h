// Brush nibs: white images whose alpha is the nib shape (the stroke colour is
// applied when the stamp is drawn). Each nib is a list of primitives in a
// table; its blurred form is the same mask through a Gaussian blur.
#pragma once

#include "Raster.h"

#include <QImage>

#include <string>
#include <vector>

namespace rodozidi::resgen {

struct Vec2 {
    float x;
    float y;
};

enum class Shape { Ellipse, Box, Polygon };
enum class Op {
    Add, // union: the larger alpha wins
    Cut, // removes the shape's coverage from what is there
};

// Coordinates are in half-widths of the image: (0, 0) is the centre, ±1 the
// edges, y grows downwards. Long nib axes run vertically.
struct Primitive {
    Shape shape = Shape::Ellipse;
    Op op = Op::Add;
    Vec2 centre { 0, 0 };
    Vec2 radius { 0, 0 }; // half extents (ellipse, box)
    float corner = 0; // box corner radius
    float turnDegrees = 0;
    float soft = 0; // width of the inner edge ramp; 0 is a crisp antialiased edge
    float alpha = 1;
    std::vector<Vec2> points; // polygon vertices around the centre
};

struct BrushImage {
    std::string sharpName; // empty when only the blurred form is used
    std::string blurredName; // empty when the image has no blurred form
    int size; // square, a power of two
    float blurSigma; // in half-widths
    std::vector<Primitive> shape;
};

// Every brush image of the bundle, in table order.
const std::vector<BrushImage>& brushImages();

// The crisp mask of a shape at size by size pixels.
Plane renderShape(const std::vector<Primitive>& shape, int size);
QImage renderSharp(const BrushImage& brush);
QImage renderBlurred(const BrushImage& brush);

} // namespace rodozidi::resgen
