#include "book/gl/SolidSpin.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace rodozidi {

void SolidSpin::dragged(Point previous, Point current)
{
    sy = static_cast<float>(0.2 * (previous.x - current.x));
    sx = static_cast<float>(0.2 * (previous.y - current.y));
}

void SolidSpin::turn()
{
    // Turning the transpose on the right turns the solid about the viewer's
    // axes: rotation := Ry(-sy) Rx(-sx) rotation, so the solid follows the finger.
    glm::mat4 t = glm::transpose(rotation);
    t = glm::rotate(t, glm::radians(sx), glm::vec3(1, 0, 0));
    t = glm::rotate(t, glm::radians(sy), glm::vec3(0, 1, 0));
    rotation = glm::transpose(t);
}

glm::mat4 SolidSpin::projection(Size frame)
{
    const float h = frame.width > 0 ? static_cast<float>(4 * frame.height / frame.width) : 4.0f;
    return glm::frustum(-2.0f, 2.0f, -h / 2, h / 2, 5.0f, 20.0f);
}

glm::mat4 SolidSpin::modelView(const glm::mat4& rotation)
{
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -12));
    return glm::scale(t, glm::vec3(1.0f)) * rotation;
}

} // namespace rodozidi
