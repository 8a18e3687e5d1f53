// The texel as it is: layers hold premultiplied RGBA, so copies and the
// "over" composition blend with (ONE, ONE_MINUS_SRC_ALPHA). With "stack" 1
// the composition is done here in one pass, rounded once like the other
// engine's: "my_texture" (the back picture) at the bottom, then "layer3",
// "layer2", "layer1" and "layer0" stacked by premultiplied source-over.
precision mediump float;
uniform sampler2D my_texture;
uniform sampler2D layer3;
uniform sampler2D layer2;
uniform sampler2D layer1;
uniform sampler2D layer0;
uniform int stack;
varying vec2 v_texCoords;

vec4 over(vec4 top, vec4 bottom)
{
    return top + bottom * (1.0 - top.a);
}

void main()
{
    vec4 c = texture2D(my_texture, v_texCoords);
    if (stack == 1) {
        c = over(texture2D(layer3, v_texCoords), c);
        c = over(texture2D(layer2, v_texCoords), c);
        c = over(texture2D(layer1, v_texCoords), c);
        c = over(texture2D(layer0, v_texCoords), c);
    }
    gl_FragColor = c;
}
