// The five solids page's demo: one of the five hinged nets as a
// translucent, tinted, textured solid. The page's single value folds the
// net shut and then shades the closed solid; a drag spins it.
#pragma once

#include "book/gl/HingedNets.h"
#include "book/gl/SolidDemoView.h"

#include <glm/vec4.hpp>

#include <string>

namespace rodozidi {

class Sym3D final : public SolidDemoView {
public:
    explicit Sym3D(const Rect& frame, Environment environment = {}, std::shared_ptr<SolidDrawCalls> calls = nullptr);

    // The tint of each solid (0 tetrahedron, 1 icosahedron, 2 cube,
    // 3 octahedron, 4 dodecahedron); none for another number.
    static glm::vec4 tintOf(int type);

    // Stores the solid; for 0 to 4 takes its tint and rebuilds its net at
    // the current fold; loads the picture. Does not draw.
    void setType(int type, const std::string& image);
    int type() const { return nets.type; }
    // Stores the fold value only: initGeometry builds it.
    void setVal(float value) { val = value; }
    void setDamp(float value) { spin.damp = value; }
    // Rebuilds the net of the current solid at `val`.
    void initGeometry();

    // The shading value of the last frame.
    float sval { 0 };
    glm::vec4 tint { 0 };
    HingedNets nets;

protected:
    void drawFrame() override;
    void freeArrays() override;
};

} // namespace rodozidi
