// The picture on the faces of a solid (rendertype 0) or a lit axis tube
// (1; 2 plain, for slow devices). Colours are premultiplied: the views blend
// with ONE, ONE_MINUS_SRC_ALPHA, and "alp" scales the whole fragment.
//   tint   coloured glass over the picture: its hue filters the picture's
//          colours, alpha says how much: 1 leaves the solid opaque (and a
//          white tint the picture as it is), 0.8 tints it and lets 40 % of
//          what lies behind through.
//   v      the shading ramp: towards 1 the glass takes its full colour and
//          lets half as much again through, so the far side shows.
//   edges  draws the face outlines; "type" says which face the texture
//          coordinates span: 2 squares, 4 pentagons, else triangles.
//   diameter  sharpness of the tube's highlight.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D Texture;
uniform float alp;
uniform vec4 tint;
uniform float v;
uniform float edges;
uniform int type;
uniform int rendertype;
uniform float diameter;

varying vec2 TexCoordOut;
varying vec4 VertexColor;
varying vec3 TubeNormal;

const float PI = 3.14159265;

// Distance of t from the outline of the face in texture units.
float edgeDistance(vec2 t)
{
    if (type == 2)
        return min(min(t.x, 1.0 - t.x), min(t.y, 1.0 - t.y));
    if (type == 4) {
        // The pentagon inscribed in the circle of radius 0.5 about the
        // middle, corner k at the angle 2 pi k / 5 from the v axis, so the
        // normal of edge k lies half-way, at 2 pi k / 5 + pi / 5: the
        // angle is taken from the nearest of those normals.
        vec2 d = t - vec2(0.5);
        float fromNormal = mod(atan(d.x, d.y), 2.0 * PI / 5.0) - PI / 5.0;
        return 0.5 * cos(PI / 5.0) - length(d) * cos(fromNormal);
    }
    // The equilateral triangle (0, 0), (1, 0), (0.5, 0.866).
    float d0 = t.y;
    float d1 = dot(vec2(1.0, 0.0) - t, vec2(0.8660254, 0.5));
    float d2 = dot(t, vec2(0.8660254, -0.5));
    return min(d0, min(d1, d2));
}

void main()
{
    if (rendertype != 0) {
        float shade = 1.0;
        if (rendertype == 1) {
            vec3 n = normalize(TubeNormal + vec3(0.0, 0.0, 1.0e-4));
            vec3 light = normalize(vec3(-0.4, 0.6, 1.0));
            float diffuse = max(dot(n, light), 0.0);
            float highlight = pow(max(dot(reflect(-light, n), vec3(0.0, 0.0, 1.0)), 0.0), 4.0 * diameter);
            shade = 0.35 + 0.65 * diffuse + 0.5 * highlight;
        }
        gl_FragColor = vec4(min(tint.rgb * shade, vec3(1.0)) * tint.a, tint.a) * alp;
        return;
    }
    vec4 picture = texture2D(Texture, TexCoordOut);
    // The glass's hue at full strength, so that it colours without darkening.
    vec3 hue = tint.rgb / max(max(tint.r, tint.g), max(tint.b, 1.0e-3));
    float glass = mix(tint.a, 1.0, v);
    vec3 rgb = picture.rgb * mix(vec3(1.0), hue, glass) + VertexColor.rgb * picture.a;
    float clear = clamp(2.0 * (1.0 - tint.a), 0.0, 1.0) * (1.0 + 0.5 * v);
    float opacity = 1.0 - clear;
    float a = picture.a * opacity;
    rgb = rgb * opacity;
    // The outline is drawn opaque over the face.
    float outline = edges * (1.0 - smoothstep(0.012, 0.03, edgeDistance(TexCoordOut)));
    rgb = mix(rgb, vec3(1.0), outline * 0.85);
    a = mix(a, 1.0, outline * 0.85);
    gl_FragColor = vec4(rgb, a) * alp;
}
