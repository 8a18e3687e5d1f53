// The brush image's colour (premultiplied) tints the stamp colour; "red",
// "green", "blue" arrive premultiplied by "alpha", so the result is
// premultiplied too. The blending set by the caller decides normal, glow or
// eraser.
// Full precision where there is one: at half precision the colour would
// round differently from the other engine's stamps.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D my_texture;
uniform int pointsprite;
uniform float red;
uniform float green;
uniform float blue;
uniform float alpha;
varying vec2 v_texCoords;

void main()
{
    vec2 tc = pointsprite == 1 ? gl_PointCoord : v_texCoords;
    gl_FragColor = vec4(red, green, blue, alpha) * texture2D(my_texture, tc);
}
