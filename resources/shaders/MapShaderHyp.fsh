// The Poincare disc. A pixel's disc point z (the disc fills "sc" of the
// square) goes through the disc map M(z) = (A z + B) / (conj(B) z + conj(A)),
// A = trafo.x + i trafo.y, B = trafo.z + i trafo.w. The mask ("my_texture2",
// over the square -1..1) answers for a disc point the composite coordinates of
// the pattern point shown there (red, green) and whether it is inside the
// tiling (alpha). "type" is the family (1 p4, 2 p6, 3 p3): the p3 and p6
// masks address a hexagonal cell, whose composite rows are stretched. Outside
// the disc: transparent with "tr" 1 or in thumbnails ("thumbmode" 1), else
// the dark backdrop. "quality" 1 smooths the rim; 0 (while dragging) does not.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D my_texture;
uniform sampler2D my_texture2;
uniform float sc;
uniform int quality;
uniform int type;
uniform int tr;
uniform vec4 trafo;
uniform int thumbmode;
varying vec2 v_texCoords;

vec2 cmul(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }
vec2 cdiv(vec2 a, vec2 b) { return vec2(a.x * b.x + a.y * b.y, a.y * b.x - a.x * b.y) / max(dot(b, b), 1e-12); }

void main()
{
    vec2 z = (v_texCoords * 2.0 - 1.0) / max(sc, 1e-6);
    float r = length(z);
    vec4 outside = (tr == 1 || thumbmode == 1) ? vec4(0.0) : vec4(0.05, 0.05, 0.06, 1.0);
    if (r >= 1.0) {
        gl_FragColor = outside;
        return;
    }
    vec2 a = trafo.xy;
    vec2 b = trafo.zw;
    vec2 w = cdiv(cmul(a, z) + b, cmul(vec2(b.x, -b.y), z) + vec2(a.x, -a.y));
    vec4 lookup = texture2D(my_texture2, clamp(w * 0.5 + 0.5, 0.0, 1.0));
    vec2 tc = lookup.rg;
    if (type == 2 || type == 3)
        tc.y *= 0.8660254;
    vec4 colour = texture2D(my_texture, tc) * lookup.a;
    if (quality == 1) {
        float edge = 1.0 - smoothstep(1.0 - 2.0 / 768.0, 1.0, r);
        colour = mix(outside, colour, edge);
    }
    gl_FragColor = colour;
}
