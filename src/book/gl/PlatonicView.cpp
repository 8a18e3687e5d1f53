#include "book/gl/PlatonicView.h"

namespace rodozidi {

PlatonicView::PlatonicView(const Rect& frame, Environment environment, std::shared_ptr<SolidDrawCalls> calls)
    : SolidDemoView(GLDemoClass::platonicView(), frame, std::move(environment), std::move(calls))
{
    initGeometry(); // the arrays; no net before a solid is chosen
    nets.type = FoldingNets::Cube;
    nets.initCubeBack();
    nets.inited = inited = true;
    spin.sx = spin.sy = 0;
    spin.damp = 0.98f;
    spin.rotation = glm::mat4(1.0f);
    setPicture(demoClass().picture);
}

void PlatonicView::setType(int type, const std::string& image)
{
    nets.type = type;
    nets.val = val;
    if (type == FoldingNets::Icosahedron) {
        nets.initIcoBack();
        nets.initIcoHinged(0);
    } else if (type == FoldingNets::Cube) {
        nets.initCubeBack();
        nets.initCubeHinged(0);
    }
    setPicture(image);
}

void PlatonicView::initGeometry()
{
    nets.val = val;
    nets.initGeometry();
}

void PlatonicView::startAnimation()
{
    active = true;
    SolidDemoView::startAnimation();
}

void PlatonicView::freeArrays()
{
    nets.net.free();
    nets.floor.free();
}

void PlatonicView::drawFloor(float opacity, GLenum cull)
{
    // The floor lies under the centred net, a hair below its flat faces.
    setShift(nets.shift + glm::vec3(0, 0, -0.01f));
    setFloat("alp", opacity);
    setFloat("edges", 0);
    feed(nets.floor);
    drawTriangles(nets.floor, cull);
}

void PlatonicView::drawFrame()
{
    if (spin.stopped())
        stopAnimation(); // the frame is still drawn
    if (!active)
        return;
    const FoldingNets::Ramps r = FoldingNets::ramps(val);
    sval = r.sval;
    spinFrames();
    if (!prepareFrame())
        return;
    setFloat("v", sval);
    setInt("type", nets.type);
    setVec4("tint", { 1, 1, 1, 1 });
    setInt("Texture", 0);
    const bool floorShown = r.floor > 0.01f;
    // Far side of the floor, then the net inside out, then the near side of the floor.
    if (floorShown)
        drawFloor(r.floor, GL_FRONT);
    setFloat("edges", r.edges);
    setShift(glm::vec3(0));
    setFloat("alp", 1);
    feed(nets.net);
    // Once the shading has half set in, the inner side no longer shows.
    if (sval < 0.5f)
        drawTriangles(nets.net, GL_FRONT);
    drawTriangles(nets.net, GL_BACK);
    if (floorShown)
        drawFloor(r.floor, GL_BACK);
    present();
}

} // namespace rodozidi
