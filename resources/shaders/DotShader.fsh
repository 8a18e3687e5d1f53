// The handle glyph in the middle of its quad (0.6 clip units each way, that
// is 307.2 by 230.4 canvas points). Order "nn" >= 3: a regular n-gon of
// circumradius 22 "rad" points with a corner at the angle "preang"; 2: an
// ellipse; 0 or 1: a circle of 14 "rad". White with a 2-point dark rim. With
// "mir" 1 (mirrors) or 3 (glides, dashed) nn blue lines through the centre
// under the body. "faint" draws it at 35 %. Premultiplied, drawn "over".
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform float rad;
uniform float nn;
uniform float mir;
uniform float faint;
uniform float preang;
varying vec2 v_texCoords;

const float PI = 3.14159265;

void main()
{
    // Local point in canvas points, y down.
    vec2 p = vec2((2.0 * v_texCoords.x - 1.0) * 153.6, (2.0 * v_texCoords.y - 1.0) * 115.2);
    float rho = length(p);
    float theta = atan(-p.y, p.x) - preang;
    float n = floor(nn + 0.5);
    float m = floor(mir + 0.5);
    float R = 22.0 * rad;
    float b;
    if (n >= 3.0) {
        float phi = mod(theta + PI / n, 2.0 * PI / n) - PI / n;
        b = rho * cos(phi) - R * cos(PI / n);
    } else if (n == 2.0) {
        vec2 xy = rho * vec2(cos(theta), sin(theta));
        b = (length(vec2(xy.x / R, xy.y / (0.4 * R))) - 1.0) * 0.4 * R;
    } else {
        b = rho - 14.0 * rad;
    }
    float aBody = clamp(0.5 - b, 0.0, 1.0);
    vec4 body = vec4((b < -2.0 ? vec3(1.0) : vec3(0.1)) * aBody, aBody);
    vec4 line = vec4(0.0);
    if (n >= 1.0 && (m == 1.0 || m == 3.0) && rho <= 60.0 * rad && !(m == 3.0 && mod(rho, 12.0) >= 6.0)) {
        float l = 1.0e6;
        for (int k = 0; k < 64; ++k) {
            if (float(k) >= n)
                break;
            l = min(l, abs(rho * sin(theta - PI * float(k) / n)));
        }
        l -= 1.0;
        float aLine = clamp(0.5 - l, 0.0, 1.0);
        line = vec4(vec3(0.2, 0.45, 1.0) * aLine, aLine);
    }
    vec4 g = body + line * (1.0 - body.a);
    if (faint > 0.5)
        g *= 0.35;
    gl_FragColor = g;
}
