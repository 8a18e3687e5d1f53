// frame 0: the picture, dimmed by tint's alpha (colours are premultiplied:
//          the view blends with ONE, ONE_MINUS_SRC_ALPHA).
// frame 1: a copy of the mirror triangle, showing the picture under the
//          triangle; near a mirror line (n · t - d, in lengths of the first
//          side) it takes the border colour. The copies are shown inside a
//          circle of radius rad about the view's middle, fading over a rim of
//          radv / 12; a white border (the triangle itself) shows everywhere.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D Texture;
uniform vec4 tint;
uniform int frame;
uniform vec4 border;
uniform float rad;
uniform float radv;
uniform vec2 n1;
uniform vec2 n2;
uniform vec2 n3;
uniform float d1;
uniform float d2;
uniform float d3;

varying vec2 TexCoordOut;
varying vec2 ViewPoint;
varying vec4 VertexColor;

void main()
{
    vec4 picture = texture2D(Texture, TexCoordOut);
    if (frame == 0) {
        gl_FragColor = (picture + vec4(VertexColor.rgb, 0.0) * picture.a) * tint.a * vec4(tint.rgb, 1.0);
        return;
    }
    float edge = min(dot(n1, TexCoordOut) - d1, min(dot(n2, TexCoordOut) - d2, dot(n3, TexCoordOut) - d3));
    float line = 1.0 - smoothstep(0.008, 0.022, edge);
    vec4 colour = mix(picture * vec4(tint.rgb, 1.0) * tint.a, border, line);
    bool outline = border.r + border.g + border.b > 1.5;
    float window = 1.0;
    if (rad > 0.0 && !outline) {
        float rim = max(radv / 12.0, 1.0);
        window = 1.0 - smoothstep(rad - rim, rad, distance(ViewPoint, vec2(225.0, 225.0)));
    }
    if (outline)
        colour *= line;
    gl_FragColor = colour * window;
}
