// The texel as it is: layers hold premultiplied RGBA, so copies and the
// "over" composition blend with (ONE, ONE_MINUS_SRC_ALPHA).
precision mediump float;
uniform sampler2D my_texture;
varying vec2 v_texCoords;

void main()
{
    gl_FragColor = texture2D(my_texture, v_texCoords);
}
