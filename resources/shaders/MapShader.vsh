// The solid's mesh: a model point q is shown where orientation . (q.x, -q.y,
// q.z) meets the ball of radius "scale" (1 = half the 768-point square), x to
// the right and y up; only the front half (z > 0) is kept.
attribute vec3 a_position;
attribute vec2 texCoords;
uniform mat3 u_matrix;
uniform float scale;
varying vec2 v_texCoords;
varying vec3 v_direction;

void main()
{
    vec3 p = u_matrix * vec3(a_position.x, -a_position.y, a_position.z);
    v_direction = normalize(p);
    v_texCoords = texCoords;
    gl_Position = vec4(v_direction.xy * scale, 0.0, 1.0);
}
