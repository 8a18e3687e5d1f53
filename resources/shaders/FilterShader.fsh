// One screen cell (or the export tile). The layer composite holds the pattern
// over exactly the square of one cell, so every cell shows the whole
// composite; the filter id ("seamless") and the row shift select nothing, and
// "ff" only says whether the lattice is hexagonal (ff > 1.0001, or id 6).
// With "emboss" 1 the picture is lit as a relief whose height is its
// luminance (flat areas keep their colour); its neighbours are looked up
// modulo the lattice. "my_filter" is the paper, whose colour multiplies the
// picture. The output stays premultiplied. Built with FLAT it has no relief
// at all, with SQUARE only the relief of a square lattice over a repeating
// composite: software renderers run both sides of a branch.
#ifdef GL_OES_standard_derivatives
#extension GL_OES_standard_derivatives : enable
#endif
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D my_texture;
uniform sampler2D my_filter;
uniform float ff;
uniform float shift;
uniform float seamless;
uniform float emboss;
uniform float embossdepth;
uniform float embosssensivity;
uniform float embossphong;
uniform float embosssource;
uniform float embossx;
uniform float embossy;
uniform float side;
varying vec2 v_texCoords;

#ifndef FLAT
const float H = 0.8660254;
const float DELTA = 0.0669873;

// The lattice-equivalent coordinate inside the composite. The hexagonal band
// [DELTA, DELTA + H) keeps bilinear lookups off the top and bottom rows.
vec2 wrapLattice(vec2 t, bool hex)
{
    if (hex) {
        float k = floor((t.y - DELTA) / H);
        t.y -= k * H;
        t.x -= 0.5 * k;
        t.x -= floor(t.x);
    } else {
        t -= floor(t);
    }
    return t;
}

float lum(vec4 c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// A relief neighbour: the composite at W(t) as a clamping sampler reads it.
// "side" is the composite's side when its texture repeats (then the integer
// part of t is kept, so that the coordinate never jumps by a whole layer
// inside a pixel block and the level of detail stays that of the cell), and
// minus the side when it cannot repeat.
vec4 neighbour(vec2 t, bool hex)
{
#ifndef SQUARE
    if (hex || side <= 0.0) {
        vec2 w = wrapLattice(t, hex);
#ifdef GL_OES_standard_derivatives
        // Where the wrap jumps inside a pixel block, the coordinate's
        // derivatives jump with it, and the level of detail would be that of
        // the jump: looked up at the level of t, as the centre is.
        float rt = max(length(dFdx(t)), length(dFdy(t)));
        float rw = max(length(dFdx(w)), length(dFdy(w)));
        return texture2D(my_texture, w, log2(max(rt, 1e-12) / max(rw, 1e-12)));
#else
        return texture2D(my_texture, w);
#endif
    }
#endif
    float h = 0.5 / side;
    vec2 k = floor(t);
    // Bilinear in full precision from four texel centres: the relief
    // magnifies the rounding of a filtered 8-bit lookup.
    vec2 p = (k + clamp(t - k, h, 1.0 - h)) * side - 0.5;
    vec2 f = fract(p);
    vec2 base = (floor(p) + 0.5) / side;
    float d = 1.0 / side;
    vec4 a = texture2D(my_texture, base);
    vec4 b = texture2D(my_texture, base + vec2(d, 0.0));
    vec4 c = texture2D(my_texture, base + vec2(0.0, d));
    vec4 e = texture2D(my_texture, base + vec2(d, d));
    return mix(mix(a, b, f.x), mix(c, e, f.x), f.y);
}
#endif

void main()
{
    vec2 t = v_texCoords;
    vec4 c = texture2D(my_texture, t);
#ifndef FLAT
    bool hex = ff > 1.0001 || abs(seamless - 6.0) < 0.5;
    if (emboss > 0.5) {
        float e = (1.0 + 2.0 * embosssensivity) / 2048.0;
        float gx = lum(neighbour(t + vec2(e, 0.0), hex)) - lum(neighbour(t - vec2(e, 0.0), hex));
        float gy = lum(neighbour(t + vec2(0.0, e), hex)) - lum(neighbour(t - vec2(0.0, e), hex));
        float k = 2.0 + 14.0 * embossdepth;
        vec3 n = normalize(vec3(-k * gx, -k * gy, 1.0));
        vec3 l = normalize(vec3(embossx, -embossy, 0.25 + 0.75 * embosssource));
        float nl = dot(n, l);
        float diffuse = max(nl, 0.0) / l.z;
        float specular = embossphong * max(pow(max(2.0 * nl * n.z - l.z, 0.0), 12.0) - pow(l.z, 12.0), 0.0);
        c.rgb = min(c.rgb * diffuse + specular * c.a, vec3(c.a));
    }
#endif
    // Image textures hold the image's top row as row 0.
    vec3 paper = texture2D(my_filter, vec2(t.x, 1.0 - t.y)).rgb;
    gl_FragColor = vec4(c.rgb * paper, c.a);
}
