#include "book/gl/Sym3D.h"

#include <algorithm>

namespace rodozidi {

Sym3D::Sym3D(const Rect& frame, Environment environment, std::shared_ptr<SolidDrawCalls> calls)
    : SolidDemoView(GLDemoClass::sym3D(), frame, std::move(environment), std::move(calls))
{
    initGeometry(); // the arrays, and the tetrahedron flat
    setType(HingedNets::Cube, demoClass().picture);
    nets.inited = inited = true;
    spin.sx = spin.sy = 0;
    spin.damp = 0.95f;
    spin.rotation = glm::mat4(1.0f);
}

glm::vec4 Sym3D::tintOf(int type)
{
    switch (type) {
    case HingedNets::Tetrahedron: return { 0.8f, 0.05f, 0.0f, 0.8f };
    case HingedNets::Icosahedron: return { 0.0f, 0.5f, 0.2f, 0.8f };
    case HingedNets::Cube: return { 0.5f, 0.3f, 0.0f, 0.8f };
    case HingedNets::Octahedron: return { 0.0f, 0.5f, 0.7f, 0.8f };
    case HingedNets::Dodecahedron: return { 0.0f, 0.0f, 0.8f, 0.8f };
    default: return { 0, 0, 0, 0 };
    }
}

void Sym3D::setType(int type, const std::string& image)
{
    nets.type = type;
    if (type >= 0 && type <= 4) {
        tint = tintOf(type);
        initGeometry();
    }
    setPicture(image);
}

void Sym3D::initGeometry()
{
    nets.val = val;
    nets.initGeometry();
}

void Sym3D::freeArrays()
{
    nets.mesh.free();
}

void Sym3D::drawFrame()
{
    if (spin.stopped())
        stopAnimation(); // the frame is still drawn
    sval = std::clamp((val - 0.55f) / 0.4f, 0.0f, 1.0f);
    spinFrames();
    if (!prepareFrame())
        return;
    setFloat("v", sval);
    setFloat("edges", 1);
    setShift(glm::vec3(0));
    setFloat("alp", 1);
    setInt("type", nets.type);
    setVec4("tint", tint);
    setInt("Texture", 0);
    feed(nets.mesh);
    // Every triangle of the closed solid runs counter-clockwise seen from
    // outside: the inner sides of the far faces first, then the outer sides
    // of the near ones blended over them.
    drawTriangles(nets.mesh, GL_FRONT);
    drawTriangles(nets.mesh, GL_BACK);
    present();
}

} // namespace rodozidi
