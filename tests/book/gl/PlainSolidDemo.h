// A test demo on the solid program: its faces drawn with their picture as
// it is (white, opaque tint), outlined, inner sides first.
#pragma once

#include "book/gl/GLDemoView.h"

namespace rodozidi::test {

class PlainSolidDemo : public GLDemoView {
public:
    using GLDemoView::GLDemoView;

protected:
    // After prepareFrame(): one frame of `mesh` as a solid of `type`, shown.
    void drawPlain(const TexturedMesh& mesh, int type)
    {
        glUniform1f(uniformLocation("v"), 0);
        glUniform1f(uniformLocation("edges"), 1);
        glUniform1f(uniformLocation("sx"), 0);
        glUniform1f(uniformLocation("sy"), 0);
        glUniform1f(uniformLocation("sz"), 0);
        glUniform1f(uniformLocation("alp"), 1);
        glUniform1i(uniformLocation("type"), type);
        // The picture's own colours, which show how it lies.
        glUniform4f(uniformLocation("tint"), 1, 1, 1, 1);
        glUniform1i(uniformLocation("rendertype"), 0);
        drawMesh(mesh, GL_FRONT);
        drawMesh(mesh, GL_BACK);
        present();
    }
};

} // namespace rodozidi::test
