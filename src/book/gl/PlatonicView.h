// The folding net of the Platonic solids page: the cube or the icosahedron
// net, covered with a picture, lying on a floor tiled with the same face.
// One value from the page's slider lifts the faces until the net closes,
// fades the floor out and drives the shading; a drag spins the scene.
// There is no depth buffer: the passes are ordered for visibility.
#pragma once

#include "book/gl/FoldingNets.h"
#include "book/gl/SolidDemoView.h"

#include <string>

namespace rodozidi {

class PlatonicView final : public SolidDemoView {
public:
    explicit PlatonicView(const Rect& frame, Environment environment = {},
                          std::shared_ptr<SolidDrawCalls> calls = nullptr);

    // Stores the solid (1 icosahedron, 2 cube) and rebuilds its floor and
    // net at the current fold; loads the picture in every case. Does not draw.
    void setType(int type, const std::string& image);
    int type() const { return nets.type; }
    // Rebuilds the net of the current solid at `val`; the floor stays.
    void initGeometry();
    void startAnimation() override;

    // While clear, a frame draws nothing; the page clears it when it goes.
    bool active { true };
    // The shading value of the last frame.
    float sval { 0 };
    FoldingNets nets;

protected:
    void drawFrame() override;
    void freeArrays() override;

private:
    void drawFloor(float opacity, GLenum cull);
};

} // namespace rodozidi
