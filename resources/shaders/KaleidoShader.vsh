// The kaleidoscope: the picture, then the copies of the mirror triangle.
// Besides the texture coordinate the fragment stage gets the point's place in
// the view (0 to 450 each way), for the round window of the copies.
attribute vec3 Position;
attribute vec4 SourceColor;
attribute vec2 TexCoordIn;

uniform mat4 Projection;
uniform mat4 Modelview;

varying vec2 TexCoordOut;
varying vec2 ViewPoint;
varying vec4 VertexColor;

void main()
{
    vec4 p = Modelview * vec4(Position, 1.0);
    ViewPoint = p.xy;
    TexCoordOut = TexCoordIn;
    // Never fed: reads (0, 0, 0, 1) and adds nothing.
    VertexColor = SourceColor;
    gl_Position = Projection * p;
}
