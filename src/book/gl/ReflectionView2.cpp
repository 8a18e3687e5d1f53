/*
 * Draws the kaleidoscope and lets fingers move its parts. Touch handlers pass events to
 * m_gestures, which changes the transform given by moved(), and a change asks for a render. In
 * drawFrame the faint picture comes first, then initTri rebuilds the tiling from both transforms,
 * and the tiling is drawn over the picture with the mirror triangle outlined last. The meshes are
 * allocated once, while `inited` is clear, and refilled afterwards.
 */
#include "book/gl/ReflectionView2.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rodozidi {

ReflectionView2::ReflectionView2(const Rect& frame, Environment environment)
    : GLDemoView(GLDemoClass::reflectionView2(), frame, std::move(environment))
    , m_picture(AffineTransform::identity(), kMinPictureScale, kMaxPictureScale)
    , m_triangle(AffineTransform::makeScale(kTriangleScaleAtStart, kTriangleScaleAtStart), kMinTriangleScale,
                 kMaxTriangleScale)
{
    // The arrays must exist before setType refills the quad, and `inited` is set only afterwards
    // because initGeometry allocates while it is clear.
    initGeometry();
    setType(2, "Kbild1S.jpg");
    inited = true;
    render();
}

void ReflectionView2::initGeometry()
{
    if (!inited) {
        // A triangle takes 9 position floats and 6 texture floats, three corners of three and of
        // two. The tiling gets room for the largest group, so changing `group` needs no new
        // allocation.
        m_quad.allocate(2 * 9, 2 * 6);
        m_tiling.allocate(MirrorTriangles::kTilingCapacity * 9, MirrorTriangles::kTilingCapacity * 6);
    }
    initPic(0);
}

void ReflectionView2::freeArrays()
{
    m_quad.free();
    m_tiling.free();
}

// The type is not used: the triangle is chosen by `group` when a frame is drawn. Nothing is drawn
// here, so the constructor calls render itself.
void ReflectionView2::setType(int /*type*/, const std::string& imageName)
{
    initPic(0);
    setPicture(imageName);
}

void ReflectionView2::initPic(double /*unused*/)
{
    const float w = float(MirrorTriangles::kPictureWidth), h = float(MirrorTriangles::kPictureHeight);
    m_quad.clear();
    // Corner (600,450) carries texture coordinate (1,1), the same stretch that
    // MirrorTriangles::texCoord divides by. If the two differed, the triangle would not show the
    // part of the picture it lies on.
    m_quad.meshQuadCoord(0, { 0, 0, 0 }, { w, 0, 0 }, { 0, h, 0 }, { w, h, 0 }, { 0, 0 }, { 1, 0 }, { 0, 1 },
                         { 1, 1 });
}

glm::mat4 ReflectionView2::trans(const AffineTransform& t)
{
    glm::mat4 m(1.0f);
    float* e = glm::value_ptr(m);
    // OpenGL matrices are stored by columns: x becomes a * x + c * y + tx, so c sits at index 4
    // and the translation at 12 and 13.
    e[0] = float(t.a);
    e[1] = float(t.b);
    e[4] = float(t.c);
    e[5] = float(t.d);
    e[12] = float(t.tx);
    e[13] = float(t.ty);
    return m;
}

void ReflectionView2::initTri(int triangle, GLuint program)
{
    const std::optional<MirrorLines> lines
        = MirrorTriangles::build(triangle, m_picture.inverse, m_triangle.trafo, m_tiling);
    // A collapsed triangle keeps the lines it had.
    if (!lines || program == 0)
        return;
    m_lines = lines;
    const char* normals[3] = { "n1", "n2", "n3" };
    const char* offsets[3] = { "d1", "d2", "d3" };
    for (int i = 0; i < 3; ++i) {
        const MirrorLine& line = lines->side[size_t(i)];
        glUniform2f(uniformLocation(normals[i]), line.n.x, line.n.y);
        glUniform1f(uniformLocation(offsets[i]), line.d);
    }
}

void ReflectionView2::setModelView(const AffineTransform& t)
{
    // The meshes lie at z = 0, in front of the near plane at distance 1. Moving them back by 12
    // puts them between the planes at 1 and 20; the shift comes after the flat transform and does
    // not alter it.
    const glm::mat4 modelView = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -12)) * trans(t);
    glUniformMatrix4fv(m_modelViewUniform, 1, GL_FALSE, glm::value_ptr(modelView));
}

void ReflectionView2::drawTriangles(const TexturedMesh& mesh, int vertices)
{
    if (!mesh.allocated() || vertices < 3 || m_positionSlot < 0)
        return;
    // Stride 0 means tightly packed values. The pointers lead into the mesh's own arrays, which
    // must stay unchanged until glDrawArrays has read them, with no buffer bound to
    // GL_ARRAY_BUFFER.
    glVertexAttribPointer(GLuint(m_positionSlot), 3, GL_FLOAT, GL_FALSE, 0, mesh.cube.data());
    glEnableVertexAttribArray(GLuint(m_positionSlot));
    if (m_texCoordSlot >= 0) {
        glVertexAttribPointer(GLuint(m_texCoordSlot), 2, GL_FLOAT, GL_FALSE, 0, mesh.tcube.data());
        glEnableVertexAttribArray(GLuint(m_texCoordSlot));
    }
    glDrawArrays(GL_TRIANGLES, 0, vertices);
}

void ReflectionView2::drawFrame()
{
    if (!prepareFrame())
        return;
    const GLuint program = programHandle();
    const float side = float(kModelSide);
    // Top is 0 and bottom is `side`, so y grows downwards as it does for touches, and a drag moves
    // the picture the same way as the finger.
    const glm::mat4 projection = glm::ortho(0.0f, side, side, 0.0f, 1.0f, 20.0f);
    glUniformMatrix4fv(m_projectionUniform, 1, GL_FALSE, glm::value_ptr(projection));
    setModelView(m_picture.trafo);
    glUniform4f(uniformLocation("tint"), 1, 1, 1, 0.4f);
    glUniform1f(uniformLocation("rad"), 0);
    glUniform1f(uniformLocation("radv"), 0);
    // Reflected copies wind the opposite way from the triangle, so culling would drop half of the
    // tiling.
    glDisable(GL_CULL_FACE);

    // Any other value keeps the tiling and lines of the last frame.
    if (group >= 0 && group < MirrorTriangles::kGroupCount)
        initTri(group, program);

    glUniform1i(m_textureUniform, 0);
    glUniform1i(uniformLocation("frame"), 0);
    // The mesh counts floats, three to a vertex, hence the division.
    drawTriangles(m_quad, m_quad.vcount / 3);

    // The same transform texCoord applied to the corners, so the mirror triangle lands exactly on
    // the part of the picture it shows.
    setModelView(m_triangle.trafo);
    glUniform4f(uniformLocation("border"), 0, 0, 0, 1);
    glUniform4f(uniformLocation("tint"), 1, 1, 1, 1);
    glUniform1i(uniformLocation("frame"), 1);
    glUniform1f(uniformLocation("rad"), rad);
    glUniform1f(uniformLocation("radv"), rad);
    drawTriangles(m_tiling, m_tiling.vcount / 3);

    // The mirror triangle itself, once more with a white border.
    glUniform4f(uniformLocation("border"), 1, 1, 1, 1);
    // Three vertices are enough because fillTiling writes the mirror triangle first.
    drawTriangles(m_tiling, 3);
    present();
}

void ReflectionView2::handlePinch()
{
    if (m_gestures.handlePinch(moved()))
        render();
}

void ReflectionView2::touchesBegan(const TouchSet& touches, const Event& /*event*/)
{
    // Set before began, which already converts the landing places with it. A view without width
    // keeps the previous factor instead of dividing by zero.
    if (bounds().width() > 0)
        m_gestures.modelPerPoint = kModelSide / bounds().width();
    m_gestures.began(touches, this);
}

void ReflectionView2::touchesMoved(const TouchSet& touches, const Event& /*event*/)
{
    if (m_gestures.moved(touches, this, moved()))
        render();
}

void ReflectionView2::touchesEnded(const TouchSet& touches, const Event& /*event*/)
{
    // No render here: ending a pinch only copies the current transform into `old`, so the picture
    // on screen is already right.
    m_gestures.ended(touches, moved());
}

void ReflectionView2::touchesCancelled(const TouchSet& touches, const Event& /*event*/)
{
    m_gestures.cancelled(touches);
}

} // namespace rodozidi
