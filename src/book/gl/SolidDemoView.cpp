/*
 * Sends a solid view's named uniforms, client-side arrays and draws to one SolidDrawCalls object;
 * a pass feeds its mesh before drawing, because a draw uses the arrays fed last.
 */
#include "book/gl/SolidDemoView.h"

#include <glm/gtc/type_ptr.hpp>

namespace rodozidi {

// Without a seam the calls go straight to OpenGL ES, so m_calls is set from here on.
SolidDemoView::SolidDemoView(const GLDemoClass& demoClass, const Rect& frame, Environment environment,
                             std::shared_ptr<SolidDrawCalls> calls)
    : GLDemoView(demoClass, frame, std::move(environment))
    , m_calls(calls ? std::move(calls) : SolidDrawCalls::direct())
{
}

void SolidDemoView::setFloat(const char* name, float value)
{
    m_calls->uniform1f(uniformLocation(name), name, value);
}

void SolidDemoView::setInt(const char* name, int value)
{
    m_calls->uniform1i(uniformLocation(name), name, value);
}

void SolidDemoView::setVec3(const char* name, glm::vec3 value)
{
    m_calls->uniform3f(uniformLocation(name), name, value);
}

void SolidDemoView::setVec4(const char* name, glm::vec4 value)
{
    m_calls->uniform4f(uniformLocation(name), name, value);
}

void SolidDemoView::setMatrix(const char* name, const glm::mat4& value)
{
    m_calls->uniformMatrix4(uniformLocation(name), name, glm::value_ptr(value));
}

void SolidDemoView::setShift(glm::vec3 shift)
{
    setFloat("sx", shift.x);
    setFloat("sy", shift.y);
    setFloat("sz", shift.z);
}

// Passes pointers into `mesh`: client-side arrays are read at the draw, so the mesh must stay
// alive and in place until then.
void SolidDemoView::feed(const TexturedMesh& mesh)
{
    if (!mesh.allocated())
        return;
    m_calls->attribArray(m_positionSlot, "Position", 3, mesh.cube.data());
    m_calls->attribArray(m_texCoordSlot, "TexCoordIn", 2, mesh.tcube.data());
}

// vcount counts coordinates, three a vertex: 108 makes 36 vertices, or 12 triangles. Culling is
// set even for an unallocated mesh.
void SolidDemoView::drawTriangles(const TexturedMesh& mesh, GLenum cull)
{
    m_calls->cullFace(cull);
    if (mesh.allocated())
        m_calls->drawArrays(GL_TRIANGLES, 0, mesh.vcount / 3);
}

} // namespace rodozidi
