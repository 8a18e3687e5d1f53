// The layer composite on the ball, shaded by the paper and lit from the
// front left. On high-density screens ("retina" 1) the texture is sampled a
// little sharper.
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D my_texture;
uniform sampler2D my_filter;
uniform int retina;
varying vec2 v_texCoords;
varying vec3 v_direction;

void main()
{
    if (v_direction.z <= 0.0)
        discard;
    float bias = retina == 1 ? -0.5 : 0.0;
    vec4 colour = texture2D(my_texture, v_texCoords, bias);
    vec3 paper = texture2D(my_filter, v_texCoords).rgb;
    vec3 light = normalize(vec3(-0.3, 0.4, 1.0));
    float shade = 0.55 + 0.45 * max(dot(v_direction, light), 0.0);
    gl_FragColor = vec4(colour.rgb * paper * shade, colour.a);
}
