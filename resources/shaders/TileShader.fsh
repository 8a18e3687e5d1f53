// Samples the tile picture at the fragment's tile-unit position moved by
// "modelview", repeating the picture every unit. "angle" turns the sampling
// point about ("mx", "my") in addition; the views keep all three at 0.
// The output is premultiplied and scaled by "alpha" (blending is one, one
// minus source alpha).
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D my_texture;
uniform mat4 modelview;
uniform float alpha;
uniform float angle;
uniform float mx;
uniform float my;

varying vec2 tilePosition;

void main()
{
    vec2 p = (modelview * vec4(tilePosition, 0.0, 1.0)).xy;
    vec2 d = p - vec2(mx, my);
    float c = cos(angle), s = sin(angle);
    p = vec2(mx, my) + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    gl_FragColor = texture2D(my_texture, fract(p)) * alpha;
}
