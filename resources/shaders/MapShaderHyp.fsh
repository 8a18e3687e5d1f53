// The Poincare disc. A pixel's disc point z (y up; the disc fills "sc" of the
// square) is taken back through the disc map, w = M^-1(z) with
// M(w) = (A w + B) / (conj(B) w + conj(A)), A = trafo.xy, B = trafo.zw, then
// folded into the tiling's fundamental triangle O = 0, Q = "hypQ",
// R = "hypR" (rotation order "hypP" at O; the side QR lies on the circle
// "hypK" = (centre, radius squared)), counting the reflections. Its Klein
// barycentric coordinates place it in the pattern's own triangle of the
// family "type" (1 p4, 2 p6, 3 p3) inside the layer composite; an odd count
// mirrors it in the line O'Q'. Outside the disc the target keeps its colour.
// "my_texture2" is the tiling's mask, a coarse copy of this rule: while the
// disc is dragged ("quality" 0) the pattern point is read from its pixel
// nearest to w instead of folding (mask rows: top row first, y up the disc).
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
uniform float hypP;
uniform vec2 hypQ;
uniform vec2 hypR;
uniform vec3 hypK;
varying vec2 v_texCoords;

const float PI = 3.14159265;
const float H = 0.8660254;
const float DELTA = 0.0669873;

vec2 cmul(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }
vec2 cdiv(vec2 a, vec2 b) { return vec2(a.x * b.x + a.y * b.y, a.y * b.x - a.x * b.y) / dot(b, b); }
vec2 klein(vec2 x) { return 2.0 * x / (1.0 + dot(x, x)); }

vec2 foldToPattern(vec2 w)
{
    float count = 0.0;
    float sector = 2.0 * PI / hypP;
    vec2 m = hypK.xy;
    for (int i = 0; i < 48; ++i) {
        float k = floor((atan(w.y, w.x) + PI / hypP) / sector);
        float ca = cos(-k * sector), sa = sin(-k * sector);
        w = vec2(w.x * ca - w.y * sa, w.x * sa + w.y * ca);
        if (w.y < 0.0) {
            w.y = -w.y;
            count += 1.0;
        }
        vec2 d = w - m;
        float dd = dot(d, d);
        if (dd < hypK.z) {
            w = m + d * (hypK.z / dd);
            count += 1.0;
        } else {
            break;
        }
    }
    vec2 kw = klein(w), kq = klein(hypQ), kr = klein(hypR);
    float det = kq.x * kr.y - kq.y * kr.x;
    float lq = (kw.x * kr.y - kw.y * kr.x) / det;
    float lr = (kq.x * kw.y - kq.y * kw.x) / det;

    vec2 o, q, r;
    if (type == 2) {
        o = vec2(0.5, H); q = vec2(0.0, 0.5773503); r = vec2(0.0, H);
    } else if (type == 3) {
        o = vec2(0.5, H); q = vec2(0.5, 0.2886751); r = vec2(0.0, 0.5773503);
    } else {
        o = vec2(0.0, 0.0); q = vec2(0.5, 0.5); r = vec2(0.5, 0.0);
    }
    vec2 e = o + lq * (q - o) + lr * (r - o);
    if (mod(count, 2.0) > 0.5) {
        vec2 dir = normalize(q - o);
        vec2 v = e - o;
        e = o + 2.0 * dot(v, dir) * dir - v;
    }
    return e;
}

void main()
{
    vec2 z = vec2(2.0 * v_texCoords.x - 1.0, 2.0 * v_texCoords.y - 1.0) / sc;
    if (dot(z, z) >= 1.0)
        discard;
    vec2 A = trafo.xy;
    vec2 B = trafo.zw;
    vec2 w = cdiv(cmul(vec2(A.x, -A.y), z) - B, A - cmul(vec2(B.x, -B.y), z));

    vec2 e;
    if (quality == 0) {
        e = texture2D(my_texture2, vec2(0.5 * (w.x + 1.0), 1.0 - 0.5 * (w.y + 1.0))).rg;
    } else {
        e = foldToPattern(w);
    }
    if (type == 2 || type == 3) {
        float k = floor((e.y - DELTA) / H);
        e.y -= k * H;
        e.x -= 0.5 * k;
        e.x -= floor(e.x);
    } else {
        e -= floor(e);
    }
    gl_FragColor = texture2D(my_texture, e);
}
