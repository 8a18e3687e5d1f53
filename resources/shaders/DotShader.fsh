// The handle glyph in the middle of its quad: a ring of radius "rad"; for
// "nn" > 1 the nn points of a rotation centre of that order, turned by
// "preang"; with "mir" 1 also nn mirror lines through the centre. "faint"
// 1 draws it at a third of its strength. White with a dark rim, premultiplied.
precision mediump float;
uniform float rad;
uniform float nn;
uniform float mir;
uniform float faint;
uniform float preang;
varying vec2 v_texCoords;

const float PI = 3.14159265;

void main()
{
    vec2 p = (v_texCoords - 0.5) * 2.0; // -1 .. 1 across the quad
    float r = length(p);
    float ringR = 0.1 * rad;
    float ring = 1.0 - smoothstep(0.006, 0.014, abs(r - ringR));
    float fill = 0.0;
    if (nn > 1.5 && r > 0.0) {
        float sector = 2.0 * PI / nn;
        float a = atan(p.y, p.x) - preang;
        float k = mod(a + 0.5 * sector, sector) - 0.5 * sector;
        // A point of the star between the ring and 1.6 times its radius.
        float along = (r - ringR) / (0.6 * ringR);
        float width = (1.0 - clamp(along, 0.0, 1.0)) * 0.5 * sector;
        fill = along >= 0.0 && along <= 1.0 && abs(k) < width ? 1.0 : 0.0;
    }
    float lines = 0.0;
    if (mir > 0.5 && mir < 1.5 && nn > 0.5) {
        float halfSector = PI / nn;
        float a = atan(p.y, p.x) - preang;
        float k = mod(a + 0.5 * halfSector, halfSector) - 0.5 * halfSector;
        float dist = abs(sin(k)) * r;
        lines = (1.0 - smoothstep(0.004, 0.01, dist)) * (1.0 - smoothstep(0.8, 0.9, r));
    }
    float coverage = max(max(ring, fill), lines);
    float rim = 1.0 - smoothstep(0.0, 0.02, abs(r - ringR - 0.015));
    float strength = faint > 0.5 ? 0.33 : 1.0;
    vec3 colour = mix(vec3(0.1), vec3(1.0), coverage);
    float a = max(coverage, 0.6 * rim * ring) * strength;
    gl_FragColor = vec4(colour * a, a);
}
