// The layer composite holds a 2 x 2 block of lattice cells. A screen cell
// ("seamless" 2 to 5, from the parities of its lattice coordinates) shows the
// quarter of that block its parities name: 2 (even, even) the lower left,
// 3 (odd, even) the lower right, 5 (even, odd) the upper left, 4 (odd, odd)
// the upper right. "seamless" 1 and 6 are the export tile: the whole block.
// Hexagonal cells move their row by the fraction of "shift" (half a cell on
// odd rows) and stretch vertically by "ff". With "emboss" 1 the picture is lit
// as a relief whose height is its luminance; flat areas keep their colour.
// "my_filter" is the paper, whose grain multiplies the colour. The output
// stays premultiplied.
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
varying vec2 v_texCoords;

vec2 cellCoords(vec2 t)
{
    int id = int(seamless + 0.5);
    if (shift != 0.0)
        t.x = fract(t.x + shift);
    if (ff != 1.0)
        t.y = clamp(t.y * ff, 0.0, 1.0);
    if (id == 1 || id == 6)
        return t;
    vec2 base = vec2((id == 3 || id == 4) ? 0.5 : 0.0, (id == 4 || id == 5) ? 0.5 : 0.0);
    return base + 0.5 * t;
}

float height(vec2 tc)
{
    vec4 c = texture2D(my_texture, tc);
    return dot(c.rgb, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 tc = cellCoords(v_texCoords);
    vec4 colour = texture2D(my_texture, tc);
    if (emboss > 0.5) {
        float d = 1.0 / 1024.0;
        float hx = height(tc + vec2(d, 0.0)) - height(tc - vec2(d, 0.0));
        float hy = height(tc + vec2(0.0, d)) - height(tc - vec2(0.0, d));
        float k = 4.0 + 28.0 * embosssensivity;
        vec3 n = normalize(vec3(-hx * k, -hy * k, max(embossdepth, 0.05)));
        vec3 l = normalize(vec3(embossx - 0.5, embossy - 0.5, 0.35 + 0.65 * embosssource));
        float diffuse = max(dot(n, l), 0.0) / max(l.z, 0.05);
        // Highlights only where the relief slopes: flat areas keep their colour.
        vec3 eye = vec3(0.0, 0.0, 1.0);
        float shine = pow(max(dot(reflect(-l, n), eye), 0.0), 12.0);
        float flatShine = pow(max(dot(reflect(-l, eye), eye), 0.0), 12.0);
        float specular = embossphong * max(shine - flatShine, 0.0);
        // Clamped to alpha so that the result stays premultiplied.
        colour.rgb = min(colour.rgb * diffuse + specular * colour.a, vec3(colour.a));
    }
    vec3 paper = texture2D(my_filter, v_texCoords).rgb;
    gl_FragColor = vec4(colour.rgb * paper, colour.a);
}
