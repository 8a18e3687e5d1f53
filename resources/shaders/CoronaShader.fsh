// The backdrop around the ball of radius "scale" x "size" pixels centred at
// ("midx", "midy") in window pixels: grey, brightest (0.5) on the ball and
// falling off outside it. The mesh covers the ball.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform int retina;
uniform float scale;
uniform float midx;
uniform float midy;
uniform float size;

void main()
{
    float r = length(gl_FragCoord.xy - vec2(midx, midy)) / max(scale * size, 1.0e-6);
    float g = 0.05 + 0.45 * exp(-8.0 * max(r - 1.0, 0.0));
    gl_FragColor = vec4(g, g, g, 1.0);
}
