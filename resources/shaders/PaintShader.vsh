// Layer copies, clears and composition: a quad in clip space with its
// texture coordinates passed through.
attribute vec2 a_position;
attribute vec2 texCoords;
varying vec2 v_texCoords;

void main()
{
    v_texCoords = texCoords;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
