// What the three solid demo views (folding nets, five solids, axes) add to
// the skeleton alike: their passes go through a SolidDrawCalls seam, with
// uniforms set by name and meshes fed from their client-side arrays.
#pragma once

#include "book/gl/GLDemoView.h"
#include "book/gl/SolidDrawCalls.h"

#include <glm/mat4x4.hpp>

namespace rodozidi {

class SolidDemoView : public GLDemoView {
public:
    SolidDemoView(const GLDemoClass& demoClass, const Rect& frame, Environment environment,
                  std::shared_ptr<SolidDrawCalls> calls);

protected:
    void setFloat(const char* name, float value);
    void setInt(const char* name, int value);
    void setVec3(const char* name, glm::vec3 value);
    void setVec4(const char* name, glm::vec4 value);
    void setMatrix(const char* name, const glm::mat4& value);
    // "sx", "sy", "sz": the move of every position before the model-view.
    void setShift(glm::vec3 shift);
    // "Position" and "TexCoordIn" from `mesh`.
    void feed(const TexturedMesh& mesh);
    // The mesh's triangles from vertex 0 with `cull` culled.
    void drawTriangles(const TexturedMesh& mesh, GLenum cull);
    SolidDrawCalls& calls() { return *m_calls; }

private:
    std::shared_ptr<SolidDrawCalls> m_calls;
};

} // namespace rodozidi
