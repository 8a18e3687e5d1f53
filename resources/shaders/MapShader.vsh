// The solid's mesh: a model point q is shown where P = orientation . (q.x,
// -q.y, q.z) meets the ball of radius "scale" (1 = half the 768-point
// square), x to the right and y up. The far half is unfolded outwards
// (radius 1 + the angle past the rim / 2), so that no far triangle lies over
// a near one and the triangles across the rim reach past the outline, where
// the fragment program cuts the ball round. Points more than 40 degrees past
// the rim are moved out of the depth range: the triangles around the far
// pole are clipped away, and every other triangle that holds such a point
// lies outside the outline (no mesh edge spans 30 degrees).
attribute vec3 a_position;
attribute vec2 texCoords;
uniform mat3 u_matrix;
uniform float scale;
varying vec2 v_texCoords;
varying float v_nz;
varying vec2 v_ball;

void main()
{
    vec3 n = normalize(u_matrix * vec3(a_position.x, -a_position.y, a_position.z));
    v_texCoords = vec2(texCoords.x, 1.0 - texCoords.y);
    v_nz = n.z;
    vec2 d = n.xy;
    float z = 0.0;
    if (n.z < 0.0) {
        float rho = length(n.xy);
        float radius = 1.0 + 0.5 * asin(min(-n.z, 1.0));
        d = rho > 0.0 ? n.xy * (radius / rho) : vec2(radius, 0.0);
        if (n.z < -0.64278761)
            z = 2.0;
    }
    v_ball = d;
    gl_Position = vec4(scale * d, z, 1.0);
}
