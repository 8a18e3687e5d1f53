// The solid's mesh: a model point q is shown where P = orientation . (q.x,
// -q.y, q.z) meets the ball of radius "scale" (1 = half the 768-point
// square), x to the right and y up. Triangles reaching the far half are left
// out (v_back).
attribute vec3 a_position;
attribute vec2 texCoords;
uniform mat3 u_matrix;
uniform float scale;
varying vec2 v_texCoords;
varying float v_nz;
varying float v_back;

void main()
{
    vec3 n = normalize(u_matrix * vec3(a_position.x, -a_position.y, a_position.z));
    v_texCoords = vec2(texCoords.x, 1.0 - texCoords.y);
    v_nz = n.z;
    v_back = n.z <= 0.0 ? 1.0 : 0.0;
    gl_Position = vec4(scale * n.x, scale * n.y, 0.0, 1.0);
}
