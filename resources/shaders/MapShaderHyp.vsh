// The full quad of the disc view.
attribute vec2 position;
attribute vec2 texCoords;
varying vec2 v_texCoords;

void main()
{
    v_texCoords = texCoords;
    gl_Position = vec4(position, 0.0, 1.0);
}
