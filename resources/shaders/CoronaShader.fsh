// The backdrop around the ball: dark, with a soft light rim just outside the
// ball of radius "scale" x "size" pixels centred at ("midx", "midy") in window
// pixels. "retina" 1 doubles the rim's pixel width. Inside the ball it is black;
// the mesh covers it.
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
    float radius = max(scale * size, 1.0);
    float r = length(gl_FragCoord.xy - vec2(midx, midy)) / radius;
    float pixel = (retina == 1 ? 2.0 : 1.0) / radius;
    vec3 back = mix(vec3(0.16, 0.17, 0.2), vec3(0.04, 0.04, 0.05), smoothstep(1.0, 2.5, r));
    float halo = r > 1.0 ? 0.25 * exp(-(r - 1.0) * 10.0) : 0.0;
    float outside = smoothstep(1.0 - pixel, 1.0 + pixel, r);
    gl_FragColor = vec4((back + halo) * outside, 1.0);
}
