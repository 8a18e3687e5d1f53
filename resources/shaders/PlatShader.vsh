// The solids of the book's 3-D demos: each position is moved by (sx, sy, sz)
// in model units, then turned and projected. For an axis tube (its two end
// points in point1 and point2) the vertex also carries the tube's outward
// direction in eye space, for the lighting of the fragment stage.
attribute vec3 Position;
attribute vec4 SourceColor;
attribute vec2 TexCoordIn;

uniform mat4 Projection;
uniform mat4 Modelview;
uniform float sx;
uniform float sy;
uniform float sz;
uniform vec3 point1;
uniform vec3 point2;

varying vec2 TexCoordOut;
varying vec4 VertexColor;
varying vec3 TubeNormal;

void main()
{
    vec3 p = Position + vec3(sx, sy, sz);
    vec3 along = point2 - point1;
    float len2 = max(dot(along, along), 1.0e-6);
    vec3 foot = point1 + along * (dot(p - point1, along) / len2);
    TubeNormal = (Modelview * vec4(p - foot, 0.0)).xyz;
    TexCoordOut = TexCoordIn;
    // The views never feed colours; the unfed attribute reads (0, 0, 0, 1)
    // and adds nothing.
    VertexColor = SourceColor;
    gl_Position = Projection * Modelview * vec4(p, 1.0);
}
