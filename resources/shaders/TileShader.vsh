// A wallpaper over the whole view: the quad's corners in clip space, and
// the tile-unit position of each corner (the view spans three tiles).
attribute vec2 a_position;
attribute vec2 texCoords;

varying vec2 tilePosition;

void main()
{
    tilePosition = 3.0 * texCoords;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
