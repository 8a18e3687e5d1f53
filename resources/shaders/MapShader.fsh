// The layer composite on the ball (repeated with the lattice), multiplied by
// the paper and shaded by the facing: 0.55 + 0.45 n.z; cut round at the
// ball's outline.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D my_texture;
uniform sampler2D my_filter;
uniform int retina;
uniform float ff;
varying vec2 v_texCoords;
varying float v_nz;
varying vec2 v_ball;

const float H = 0.8660254;
const float DELTA = 0.0669873;

void main()
{
    // Outside the outline: the unfolded far half. A point well behind the rim
    // never shows either (the chord of a large far face could reach inside).
    if (dot(v_ball, v_ball) > 1.0 || v_nz < -0.25)
        discard;
    vec2 t = v_texCoords;
    if (ff > 1.0001) {
        float k = floor((t.y - DELTA) / H);
        t.y -= k * H;
        t.x -= 0.5 * k;
        t.x -= floor(t.x);
    }
    vec4 c = texture2D(my_texture, t);
    // The paper repeats (its texture is clamped for the plane cells).
    vec2 pt = fract(t);
    vec3 paper = texture2D(my_filter, vec2(pt.x, 1.0 - pt.y)).rgb;
    float shade = 0.55 + 0.45 * max(v_nz, 0.0);
    gl_FragColor = vec4(c.rgb * paper * shade, c.a);
}
