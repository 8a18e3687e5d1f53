// Writes the pictures of the book's solid demos into the bundle folder
// (book/solids/): solidpics <bundle dir> <stamp file>.
//
// Face pictures: each solid view maps the picture's top edge to a face
// edge. Square faces show the whole picture, triangles the equilateral
// triangle on the top edge (apex at 0.866 of the height), pentagons the one
// inscribed in the picture's circle. The all-round picture fits every face.
#include "book/gl/AxesSolids.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

using rodozidi::AxesSolids;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFace = 512;
constexpr int kButton = 160;

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// A rosette of `petals` petals about `c`: filled ellipses turned about it.
void rosette(QPainter& p, QPointF c, double radius, int petals, QColor outer, QColor inner, double turn = 0)
{
    // Only the brush is set here, so the caller's pen would outline the petals; callers turn it
    // off first. The outer save and restore give back the old brush and transform.
    p.save();
    p.translate(c);
    p.rotate(turn);
    for (int k = 0; k < petals; ++k) {
        p.save();
        p.rotate(360.0 * k / petals);
        QPainterPath petal;
        petal.moveTo(0, 0);
        // The petal points up, from the centre to its tip at -radius, and the second curve mirrors
        // the first.
        petal.cubicTo(radius * 0.45, -radius * 0.25, radius * 0.55, -radius, 0, -radius);
        petal.cubicTo(-radius * 0.55, -radius, -radius * 0.45, -radius * 0.25, 0, 0);
        p.setBrush(outer);
        p.drawPath(petal);
        // Scaling about the centre keeps the inner petal's foot in place and brings its tip to
        // 0.55 of the radius. The next outer petal is painted later and can cover part of it.
        p.scale(0.55, 0.55);
        p.setBrush(inner);
        p.drawPath(petal);
        p.restore();
    }
    p.restore();
}

// A spiral arm of a whirl: an arc band that widens outwards.
void whirl(QPainter& p, QPointF c, double radius, int arms, QColor colour, double turn)
{
    p.save();
    p.translate(c);
    p.rotate(turn);
    for (int k = 0; k < arms; ++k) {
        p.save();
        p.rotate(360.0 * k / arms);
        QPainterPath arm;
        arm.moveTo(0, 0);
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0, a = t * kPi * 0.9, r = radius * t;
            arm.lineTo(r * std::sin(a), -r * std::cos(a));
        }
        // The second edge runs back to the centre, so both join into one outline. Its offsets grow
        // with t: none at the centre, where the arm is a point, while at the rim the first edge
        // ends at 162 degrees and this one starts at 0.8 of the radius and about 182 degrees.
        for (int i = 24; i >= 0; --i) {
            const double t = i / 24.0, a = t * kPi * 0.9 + 0.35 * t, r = radius * t * 0.8;
            arm.lineTo(r * std::sin(a), -r * std::cos(a));
        }
        arm.closeSubpath();
        p.setBrush(colour);
        p.drawPath(arm);
        p.restore();
    }
    p.restore();
}

QImage facePicture(QColor ground)
{
    QImage image(kFace, kFace, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

// The all-round picture: a periodic field of small rosettes and dots.
QImage allRound()
{
    QImage image = facePicture(rgb(242, 226, 190));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double step = kFace / 6.0;
    // Both loops start at -1 for the dots on the left and top borders. On an odd row, i = -1 puts
    // the rosette at -0.5 step, out of sight with its radius of 0.42 step, but its dot falls on x
    // = 0 and shows its right half. The dot of i = 5 shows the left half at x = 512, so the
    // picture repeats without a seam.
    for (int j = -1; j <= 6; ++j) {
        for (int i = -1; i <= 6; ++i) {
            const QPointF c((i + (j % 2 ? 0.5 : 0.0)) * step, (j + 0.5) * step);
            rosette(p, c, step * 0.42, 6, rgb(200, 70, 40), rgb(250, 180, 60), 15 * ((i + j) % 2));
            p.setBrush(rgb(40, 90, 150));
            p.drawEllipse(c + QPointF(step * 0.5, step * 0.5), step * 0.09, step * 0.09);
        }
    }
    return image;
}

QImage cubeRosette()
{
    QImage image = facePicture(rgb(30, 60, 110));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rgb(240, 210, 120), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(14, 14, kFace - 28, kFace - 28));
    p.setPen(Qt::NoPen);
    const QPointF c(kFace / 2.0, kFace / 2.0);
    rosette(p, c, kFace * 0.42, 8, rgb(230, 120, 40), rgb(250, 220, 120));
    rosette(p, c, kFace * 0.22, 4, rgb(190, 40, 60), rgb(255, 245, 220), 45);
    // Only a quarter of each corner rosette lies inside the picture. The turn of 45 degrees points
    // one petal along the diagonal towards the centre.
    for (const QPointF corner : { QPointF(0, 0), QPointF(kFace, 0), QPointF(0, kFace), QPointF(kFace, kFace) })
        rosette(p, corner, kFace * 0.16, 4, rgb(90, 170, 200), rgb(220, 240, 250), 45);
    return image;
}

QImage cubeStripes()
{
    QImage image = facePicture(rgb(245, 240, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor bands[] = { rgb(40, 120, 90), rgb(230, 160, 40), rgb(200, 60, 50) };
    // The squares are painted from the outside in, each covering the middle of the last, so rings
    // about 15 pixels wide stay visible. At k = 7 the inner square is still about 60 pixels wide.
    for (int k = 0; k < 8; ++k) {
        const double inset = k * kFace / 17.0;
        p.setBrush(bands[k % 3]);
        p.drawRect(QRectF(inset, inset, kFace - 2 * inset, kFace - 2 * inset));
        p.setBrush(k % 2 ? rgb(245, 240, 225) : rgb(30, 40, 60));
        const double w = kFace / 34.0;
        p.drawRect(QRectF(inset + w, inset + w, kFace - 2 * inset - 2 * w, kFace - 2 * inset - 2 * w));
    }
    rosette(p, QPointF(kFace / 2.0, kFace / 2.0), kFace * 0.2, 4, rgb(250, 220, 90), rgb(200, 60, 50), 45);
    return image;
}

// A picture with a sense of direction, so that the mirroring across the
// hinges and the turn of each face can be seen.
QImage cubeSail()
{
    QImage image = facePicture(rgb(120, 190, 230));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(30, 80, 150));
    p.drawRect(QRectF(0, kFace * 0.72, kFace, kFace * 0.28));
    p.setBrush(rgb(250, 250, 245));
    QPainterPath sail;
    sail.moveTo(kFace * 0.52, kFace * 0.12);
    sail.lineTo(kFace * 0.52, kFace * 0.62);
    sail.lineTo(kFace * 0.18, kFace * 0.62);
    sail.closeSubpath();
    p.drawPath(sail);
    p.setBrush(rgb(230, 90, 60));
    QPainterPath jib;
    jib.moveTo(kFace * 0.56, kFace * 0.2);
    jib.lineTo(kFace * 0.8, kFace * 0.62);
    jib.lineTo(kFace * 0.56, kFace * 0.62);
    jib.closeSubpath();
    p.drawPath(jib);
    p.setBrush(rgb(120, 60, 30));
    QPainterPath hull;
    hull.moveTo(kFace * 0.12, kFace * 0.66);
    hull.lineTo(kFace * 0.88, kFace * 0.66);
    hull.lineTo(kFace * 0.74, kFace * 0.76);
    hull.lineTo(kFace * 0.24, kFace * 0.76);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(rgb(255, 220, 80));
    p.drawEllipse(QPointF(kFace * 0.82, kFace * 0.18), kFace * 0.08, kFace * 0.08);
    return image;
}

// The triangle the icosahedron's faces show: base on the top edge.
QPolygonF faceTriangle()
{
    // 0.8660254 is sqrt(3) / 2, which makes the slanted sides as long as the top edge.
    return QPolygonF({ QPointF(0, 0), QPointF(kFace, 0), QPointF(kFace * 0.5, kFace * 0.8660254) });
}

QPointF triangleMiddle()
{
    // The centroid lies a third of the height below the top edge, about 148 pixels, and equally
    // far from all three sides.
    return { kFace * 0.5, kFace * 0.8660254 / 3 };
}

QImage icoRosette()
{
    QImage image = facePicture(rgb(250, 235, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rgb(40, 110, 70), 16));
    p.setBrush(rgb(90, 170, 110));
    p.drawPolygon(faceTriangle());
    p.setPen(Qt::NoPen);
    rosette(p, triangleMiddle(), kFace * 0.27, 6, rgb(250, 200, 60), rgb(200, 60, 40), 0);
    // With the turn of 60 degrees the three petals point at the corners of the triangle; without
    // it they would point at the middles of its sides.
    rosette(p, triangleMiddle(), kFace * 0.1, 3, rgb(255, 250, 235), rgb(255, 250, 235), 60);
    return image;
}

QImage icoBands()
{
    QImage image = facePicture(rgb(20, 30, 60));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor bands[] = { rgb(240, 90, 60), rgb(250, 200, 70), rgb(90, 190, 220), rgb(250, 245, 235) };
    const QPointF m = triangleMiddle();
    for (int k = 0; k < 7; ++k) {
        // Shrinking about the middle keeps the sides parallel and moves them in by 148 / 7, about
        // 21 pixels, a step. The largest triangle comes first, since the smaller ones are painted
        // over it.
        const double s = 1.0 - k / 7.0;
        QPolygonF tri;
        for (const QPointF& q : faceTriangle())
            tri << m + (q - m) * s;
        p.setBrush(bands[k % 4]);
        p.drawPolygon(tri);
    }
    return image;
}

QImage icoWhirl()
{
    QImage image = facePicture(rgb(60, 30, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(230, 220, 250));
    p.drawPolygon(faceTriangle());
    // The arms reach 154 pixels, more than the 148 from the middle to a side, but they end near
    // the directions of the corners, where the triangle has room for them.
    whirl(p, triangleMiddle(), kFace * 0.3, 3, rgb(200, 50, 120), 0);
    whirl(p, triangleMiddle(), kFace * 0.17, 3, rgb(70, 60, 180), 60);
    return image;
}

// The solids drawn from the axes demo's meshes: flat-shaded faces in the
// solid's colour, back to front, seen from a little above and to the right.
struct Scene {
    // A pure rotation. In the turned space z points towards the eye, so a greater depth is nearer.
    glm::mat3 view;
    double scale;
    QPointF centre;
    QPointF project(glm::vec3 p) const
    {
        const glm::vec3 q = view * p;
        return centre + QPointF(q.x, -q.y) * scale;
    }
    float depth(glm::vec3 p) const { return (view * p).z; }
};

Scene buttonScene(double extent, float tilt = 22, float turn = -32)
{
    // Each glm::rotate multiplies from the right, so a point is first turned about y and then
    // tilted about x.
    glm::mat4 r = glm::rotate(glm::mat4(1), glm::radians(tilt), glm::vec3(1, 0, 0));
    r = glm::rotate(r, glm::radians(turn), glm::vec3(0, 1, 0));
    // A point at distance extent from the origin lands at most 57.6 pixels from the button's
    // middle, which leaves a margin inside the 80 available. The extent must be above zero.
    return { glm::mat3(r), kButton * 0.36 / extent, QPointF(kButton / 2.0, kButton / 2.0) };
}

void drawSolid(QPainter& p, const AxesSolids& solid, const Scene& scene, QColor colour, bool seeThrough)
{
    struct Tri {
        float depth;
        QPolygonF shape;
        double light;
    };
    std::vector<Tri> tris;
    // The light is fixed in view space, up, left and towards the eye, so the normals are turned by
    // the view before they meet it.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.7f, 1.0f));
    for (int t = 0; t < solid.mesh.triangleCount(); ++t) {
        const glm::vec3 a = solid.mesh.position(3 * t), b = solid.mesh.position(3 * t + 1),
                        c = solid.mesh.position(3 * t + 2);
        // The normal follows the order of the corners, so culling relies on triangles that run
        // counter-clockwise seen from outside. A z of zero or less means turned away or edge-on.
        const glm::vec3 n = glm::normalize(scene.view * glm::cross(b - a, c - a));
        if (n.z <= 0 && !seeThrough)
            continue;
        // Front faces range from 0.35, where the light misses them, to 1.0, where they face it
        // squarely. Back faces, kept only for the see-through look, get a flat 0.25.
        tris.push_back({ scene.depth((a + b + c) / 3.0f), QPolygonF({ scene.project(a), scene.project(b), scene.project(c) }),
                         n.z <= 0 ? 0.25 : 0.35 + 0.65 * std::max(0.0f, glm::dot(n, light)) });
    }
    // Far triangles are painted first so that nearer ones cover them or blend over them. The mean
    // of the corners stands for the depth of the whole triangle.
    std::sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.depth < y.depth; });
    for (const Tri& t : tris) {
        QColor shade = QColor::fromRgbF(colour.redF() * t.light, colour.greenF() * t.light, colour.blueF() * t.light,
                                        seeThrough ? 0.75 : 1.0);
        p.setBrush(shade);
        // An outline in the fill's own shade closes the hairline gaps that antialiasing leaves
        // between neighbouring triangles.
        p.setPen(QPen(shade, 1.2));
        p.drawPolygon(t.shape);
    }
}

QImage solidButton(int type, QColor colour)
{
    QImage image(kButton, kButton, QImage::Format_ARGB32_Premultiplied);
    image.fill(rgb(28, 30, 38));
    AxesSolids solid;
    // The type goes in before initGeometry, which builds the mesh measured below.
    solid.type = type;
    solid.initGeometry();
    // The largest vertex distance sets the scale, so solids of different sizes fill their buttons
    // alike.
    float extent = 0;
    for (int v = 0; v < solid.mesh.vcount / 3; ++v)
        extent = std::max(extent, glm::length(solid.mesh.position(v)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSolid(p, solid, buttonScene(extent), colour, false);
    return image;
}

QImage axisButton(int family)
{
    QImage image(kButton, kButton, QImage::Format_ARGB32_Premultiplied);
    image.fill(rgb(28, 30, 38));
    AxesSolids solid;
    solid.type = AxesSolids::Cube;
    solid.initGeometry();
    solid.setAxes(family);
    // Seen so that no axis family runs towards the eye.
    const Scene scene = buttonScene(std::sqrt(12.0f) * 1.25, 14, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const glm::vec4 c = AxesSolids::familyColour(family);
    const QColor axis = QColor::fromRgbF(c.r, c.g, c.b);
    const glm::vec3 outer = solid.current.outer * 1.15f;
    // The far half of the axis behind the cube, the near half in front of it.
    const bool outerNear = scene.depth(outer) > 0;
    // The ends are opposite points, so the axis runs through the origin whichever way outer
    // points.
    const glm::vec3 farEnd = outerNear ? -outer : outer, nearEnd = -farEnd;
    p.setPen(QPen(axis, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(scene.project(farEnd), scene.project(glm::vec3(0)));
    drawSolid(p, solid, scene, QColor(200, 200, 210), true);
    // drawSolid leaves its own pen behind, so the axis pen has to be set again.
    p.setPen(QPen(axis, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(scene.project(glm::vec3(0)), scene.project(nearEnd));
    p.setPen(Qt::NoPen);
    p.setBrush(axis);
    // The dot belongs on the near half. If outer points away from the eye, the factor -1 takes the
    // opposite point, which also lies on the cube because the cube is symmetric about its centre.
    p.drawEllipse(scene.project(solid.current.nearSurface * (outerNear ? 1.0f : -1.0f)), 7, 7);
    return image;
}

QImage rotateButton()
{
    QImage image(kButton, kButton, QImage::Format_ARGB32_Premultiplied);
    image.fill(rgb(28, 30, 38));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kButton / 2.0, kButton / 2.0);
    // With half the pen width of 14.4 added, the ring reaches 55.2 pixels from the middle, inside
    // the 80 available.
    const double r = kButton * 0.3;
    p.setPen(QPen(rgb(250, 190, 70), kButton * 0.09, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Three quarters of a circle, ending in an arrow head.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, -270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(250, 190, 70));
    const QPointF tip = c + QPointF(-r, 0);
    QPolygonF head({ tip + QPointF(-kButton * 0.11, -kButton * 0.02), tip + QPointF(kButton * 0.11, -kButton * 0.02),
                     tip + QPointF(0, kButton * 0.14) });
    p.drawPolygon(head);
    return image;
}

bool save(const QImage& image, const QString& dir, const char* name)
{
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    // The name's ending picks the format. Quality 92 applies to JPEG; -1 asks Qt for its default.
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    if (!image.save(path, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "solidpics: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Both arguments are required. Exit code 2 means wrong usage, 1 a file that could not be
    // written.
    if (argc < 3) {
        std::fprintf(stderr, "usage: solidpics <bundle dir> <stamp file>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1String("/book/solids");
    // Creates missing parent folders too; save() does not create any, so this has to come first.
    QDir().mkpath(dir);
    struct Named {
        const char* name;
        QImage image;
    };
    // Listed in the order of the buttons, so that tint(k) belongs to the k-th solid picture
    // counted from 0: the cube, k = 1, takes tintOf(2).
    const glm::vec4 tints[5] = { AxesSolids::tintOf(0), AxesSolids::tintOf(2), AxesSolids::tintOf(3),
                                 AxesSolids::tintOf(1), AxesSolids::tintOf(4) };
    // Lightens the tint, since the shading in drawSolid darkens most faces again. The limit keeps
    // the channels in the range fromRgbF accepts: 0.9 would become 1.15 and is held at 1.
    auto tint = [&](int k) { return QColor::fromRgbF(std::min(1.0f, tints[k].r + 0.25f), std::min(1.0f, tints[k].g + 0.25f),
                                                     std::min(1.0f, tints[k].b + 0.25f)); };
    // Every picture is drawn while this array is filled, before the first one is saved. The
    // endings of the names matter, because save() reads the format from them.
    const Named pictures[] = {
        { "PlatTexture.jpg", allRound() },
        { "PlatTextureCube1.jpg", cubeRosette() },
        { "PlatTextureCube2.jpg", cubeStripes() },
        { "PlatTextureCube3.jpg", cubeSail() },
        { "PlatTextureIco.jpg", icoRosette() },
        { "PlatTextureIco2.jpg", icoBands() },
        { "PlatTextureIco4.jpg", icoWhirl() },
        // The solid buttons in the pages' order: tetrahedron, cube, octahedron, icosahedron, dodecahedron.
        { "Plat1.png", solidButton(AxesSolids::Tetrahedron, tint(0)) },
        { "Plat2.png", solidButton(AxesSolids::Cube, tint(1)) },
        { "Plat3.png", solidButton(AxesSolids::Octahedron, tint(2)) },
        { "Plat4.png", solidButton(AxesSolids::Icosahedron, tint(3)) },
        { "Plat5.png", solidButton(AxesSolids::Dodecahedron, tint(4)) },
        { "AxisVert.png", axisButton(AxesSolids::VertexAxes) },
        { "AxisEdge.png", axisButton(AxesSolids::EdgeAxes) },
        { "AxisFace.png", axisButton(AxesSolids::FaceAxes) },
        // At twice the button's 80 points; the main screen has a "RotateButton" of its own.
        { "RotateSolid@2x.png", rotateButton() },
    };
    // Stops at the first failure; pictures saved before it stay in the folder.
    for (const Named& n : pictures) {
        if (!save(n.image, dir, n.name))
            return 1;
    }
    // The stamp comes last, so a run that failed on a picture does not renew it.
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    if (!stamp.open(QIODevice::WriteOnly))
        return 1;
    stamp.write("solidpics\n");
    return 0;
}
