// Brush stamps: six vertices per stamp in layer clip space. With
// "pointsprite" 1 the vertices are drawn as points of "size" pixels instead.
attribute vec2 a_position;
attribute vec2 texCoords;
uniform float size;
varying vec2 v_texCoords;

void main()
{
    v_texCoords = texCoords;
    gl_PointSize = size;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
