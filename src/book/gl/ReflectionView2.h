// The kaleidoscope of the book's page on reflections: a picture, dimmed, and
// over it a small mirror triangle whose contents are repeated over the view
// by reflection in its sides. Fingers move, turn and scale the picture or the
// triangle; it draws only when something changed.
#pragma once

#include "book/gl/GLDemoView.h"
#include "book/gl/KaleidoGestures.h"
#include "book/gl/MirrorTriangles.h"
#include "platform/Image.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>

namespace rodozidi {

class ReflectionView2 final : public GLDemoView {
public:
    // The model square the view shows, 0 to 450 both ways, y down.
    static constexpr double kModelSide = 450;
    static constexpr double kMinPictureScale = 0.3;
    static constexpr double kMaxPictureScale = 3.0;
    // The triangle's scale is kept within bounds too: much smaller and its
    // tiling no longer reaches the view's edges, much larger and it shows no
    // copies at all.
    static constexpr double kMinTriangleScale = 0.6;
    static constexpr double kMaxTriangleScale = 4.0;
    static constexpr double kTriangleScaleAtStart = 1.2;

    explicit ReflectionView2(const Rect& frame, Environment environment = {});

    // setType:Image: — the number is not used; loads the picture. Draws nothing.
    void setType(int type, const std::string& imageName);
    // setIm: — kept only; the picture drawn is that of the last setType.
    void setIm(const Image& picture) { image = picture; }

    void initTri1(GLuint program) { initTri(0, program); }
    void initTri2(GLuint program) { initTri(1, program); }
    void initTri3(GLuint program) { initTri(2, program); }
    // Refills the picture quad (the argument is not used).
    void initPic(double unused);
    // The affine map as a 4 by 4 matrix acting on x and y.
    static glm::mat4 trans(const AffineTransform& t);

    const AffineTransform& globalTrafo() const { return m_picture.trafo; }
    const AffineTransform& iglobalTrafo() const { return m_picture.inverse; }
    const AffineTransform& oldglobalTrafo() const { return m_picture.old; }
    const AffineTransform& tglobalTrafo() const { return m_triangle.trafo; }
    const AffineTransform& tiglobalTrafo() const { return m_triangle.inverse; }
    const AffineTransform& toldglobalTrafo() const { return m_triangle.old; }
    const KaleidoGestures& gestures() const { return m_gestures; }
    // The picture quad and the tiling of the last frame.
    const TexturedMesh& pictureQuad() const { return m_quad; }
    const TexturedMesh& tiling() const { return m_tiling; }
    // The mirror lines the last frame sent (none before the first).
    const std::optional<MirrorLines>& mirrorLines() const { return m_lines; }

    void handlePinch();
    void endPinch() { KaleidoGestures::endPinch(moved()); }
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // Whether the fingers move the triangle (else the picture).
    bool triangleMove { false };
    // The mirror triangle: 0 equilateral, 1 30-60-90, 2 45-90-45.
    int group { 0 };
    // The radius the triangle passes hand the program.
    float rad { 0 };
    Image image;

protected:
    void drawFrame() override;
    void freeArrays() override;

private:
    MovedTransform& moved() { return triangleMove ? m_triangle : m_picture; }
    void initGeometry();
    void initTri(int triangle, GLuint program);
    void drawTriangles(const TexturedMesh& mesh, int vertices);
    void setModelView(const AffineTransform& t);

    MovedTransform m_picture;
    MovedTransform m_triangle;
    KaleidoGestures m_gestures;
    TexturedMesh m_quad;
    TexturedMesh m_tiling;
    std::optional<MirrorLines> m_lines;
};

} // namespace rodozidi
