// The application's shader functions, registered by name in the default
// library of the Metal-like API. The OpenGL ES programs compute the same
// results; this header is the contract both engines follow.
//
// ---------------------------------------------------------------------------
// Notation
// - Colours are premultiplied RGBA floats 0..1; s is a source colour, d the
//   attachment's current colour (fragment functions blend themselves).
// - C is the composite (`renderTexture`), t = (u, v) a texture coordinate of
//   it: u grows to the right, v down the canvas; texel row 0 (v = 0) holds
//   document y = 0. sample(X, t) is the lookup with the bound sampler.
// - lum(c) = 0.299 c.r + 0.587 c.g + 0.114 c.b.
// - Image textures (brush, paper, mask) hold the image's R, G, B, A bytes in a
//   BGRA texture with the image's bottom row as row 0, so a lookup returns
//   (B, G, R, A) of the image: the functions exchange red and blue back and
//   say "image colour" for the result. "Image pixel (i, j)" counts j from the
//   image's bottom row.
// - h = 0.8660254 (sqrt 0.75, float), delta = 0.0669873 ((1 - h) / 2).
//
// ---------------------------------------------------------------------------
// Layer layout (what the tiles show)
// A layer texel is document point * resolution * expand, so C holds the
// pattern over the document square [0, 512 / expand]^2: exactly the square of
// one screen quad (side s = 512 / expand). Every tile quad therefore shows the
// whole of C (not a quarter of a 2 x 2 block of cells), t taken as
// interpolated (corner (0,0) to (1,1)); neighbouring
// quads of a non-square lattice overlap and the overlap holds equal content.
// - Filter ids 2, 3, 4, 5 (screen cells; parities of the lattice coordinates)
//   name the cell only: all four sample alike. Ids 1 and 6 (export tiles) too;
//   their quads and texture scaling place them (renderTile, renderTile3).
// - Hexagonal: ff > 1.0001 (screen cells of groups 12 to 19) or id 6.
// - `shift` (the row shift) selects nothing: the quads are already placed per
//   row, and the hexagonal row offset is half a layer either way (mod 1).
//
// Wrap W(t): the lattice-equivalent coordinate inside C, for lookups that may
// leave the quad (relief neighbours) or the layer (solid, egg, disc):
//   hexagonal:  k = floor((t.v - delta) / h); t.v -= k * h; t.u -= 0.5 * k;
//               t.u -= floor(t.u)      (t.v ends in [delta, delta + h))
//   otherwise:  t.u -= floor(t.u); t.v -= floor(t.v)
// The hexagonal lattice in texture units is (1, 0), (+-0.5, h); the band
// [delta, delta + h) keeps bilinear lookups away from the layer's top and
// bottom rows, which are not periodic neighbours.
//
// ---------------------------------------------------------------------------
// "vertex_layout": TileVertex (buffer 0) -> position; t; flat filter id,
//   shift, ff.
// "fragment_layout1" (FilterUniforms F in fragment buffer 0, C texture 0,
//   paper P texture 1, sampler 0):
//   c = sample(C, t)
//   if F.emboss:                               relief lighting
//     e = (1 + 2 F.embosssensivity) / 2048
//     gx = lum(sample(C, W(t + (e, 0)))) - lum(sample(C, W(t - (e, 0))))
//     gy = lum(sample(C, W(t + (0, e)))) - lum(sample(C, W(t - (0, e))))
//     k = 2 + 14 F.embossdepth             (embossdepth is 1 - the user's depth)
//     N = normalize(-k gx, -k gy, 1)       (x right, y down, z out of the screen)
//     L = normalize(F.embossx, -F.embossy, 0.25 + 0.75 F.embosssource)
//     diffuse = max(dot(N, L), 0) / L.z    (1 on flat areas)
//     specular = F.embossphong * max(max(2 dot(N, L) N.z - L.z, 0)^12 - L.z^12, 0)
//     c.rgb = min(c.rgb * diffuse + specular * c.a, c.a)
//   paper: p = image colour of sample(P, t) (the same sampler, t as is)
//   result (c.r p.r, c.g p.g, c.b p.b, c.a); every pixel is written.
// "fragment_layout1flip": the same with red and blue exchanged in the result
//   (export targets are read back as RGBA bytes).
//
// ---------------------------------------------------------------------------
// Markers: "vertex_marker" QuadVertex (buffer 0) -> position, (s, t) corner
// coordinate. "fragment_marker" (MarkerParams M in fragment buffer 0):
//   local point in canvas points, y down: p = ((2s - 1) 153.6, (2t - 1) 115.2)
//   rho = |p|; theta = atan2(-p.y, p.x) - M.ang   (counterclockwise on screen)
//   R = 22 M.rad
//   body, signed distance b (points, < 0 inside):
//     M.n >= 3: regular n-gon, circumradius R, a corner at theta = 0:
//               phi = mod(theta + pi/n, 2pi/n) - pi/n; b = rho cos(phi) - R cos(pi/n)
//     M.n == 2: ellipse, semi-axes (R, 0.4 R) along theta = 0:
//               b = (|(x/R, y/(0.4R))| - 1) * 0.4R with (x, y) = rho(cos theta, sin theta)
//     M.n <= 1: circle of radius 14 M.rad: b = rho - 14 M.rad
//   body colour: white (1,1,1) where b < -2, dark (0.1,0.1,0.1) where
//     -2 <= b < 0; coverage a_body = clamp(0.5 - b, 0, 1)
//   lines under the body, only for n >= 1 and M.mir 1 (mirrors) or 3 (glides):
//     n lines through the centre at theta = pi k / n, k = 0..n-1, each
//     60 M.rad points long to either side, 2 points wide, colour
//     (0.2, 0.45, 1.0); distance l = min_k |rho sin(theta - pi k / n)| - 1
//     (and rho <= 60 M.rad); glides (3) keep only the dashes where
//     mod(rho, 12) < 6; coverage a_line = clamp(0.5 - l, 0, 1)
//   mirror code 2 (secondary centre) draws like 0 (the radius factor halves it)
//   g = body over line (premultiplied); M.faint: g *= 0.35
//   result g + d (1 - g.a)      (nothing else of the target changes)
//
// ---------------------------------------------------------------------------
// Solid and egg. SphereUniforms U: rows (m0 m1 m2), (m3 m4 m5), (m6 m7 m8) of
// the orientation O are stored as U.column0..2; scale = sphereScale * sc.
// "vertex_sphere" (SphereVertex q, buffer 0; U buffer 1):
//   P = O (q.x, -q.y, q.z)   i.e. P.x = m0 q.x - m1 q.y + m2 q.z, ...
//   n = P / |P|; ball point d = (n.x, n.y) on the near half (n.z >= 0); on
//   the far half d = (n.x, n.y) / |(n.x, n.y)| * (1 + asin(-n.z) / 2), the far
//   half unfolded outside the outline; n.z < -sin 40deg: the corner is NaN
//   (its triangles are dropped: they lie outside the outline)
//   clip x = 0.75 (scale d.x + U.shiftx) - 0.25; clip y = -scale d.y - U.shifty
//   varyings: (u, v) of the vertex, n.z, d
// "vertex_sphere_egg": E = (0.95 d.x, 2 - (3 + d.y)^2 / 5) (x right, y down);
//   clip x = 0.75 (scale E.x + U.shiftx) - 0.25; clip y = scale E.y - U.shifty
//   (the touch mapping's egg stretch: the ball point (X, Y), Y down, is shown
//   at (0.95 X, s (2 - (3 - Y/s)^2 / 5)))
// "vertex_sphere_egg_rot" (portrait; the touch mapping first takes (X, Y) to
//   (-Y, X)): clip x = 0.75 (scale E.y + U.shiftx) - 0.25;
//   clip y = -scale E.x - U.shifty
// "fragment_sphere" (FilterUniforms F buffer 0, C texture 0, paper texture 1):
//   discard where |d| > 1 (outside the outline: cut round to the pixel) or
//   n.z < -0.25 (well behind the rim)
//   t = (u, 1 - v), i.e. document point (256 u, 256 (1 - v)); hexagonal
//   (F.ff > 1.0001): t = W(t). A solid whose texture coordinates stand for
//   another pattern point (SolidMesh::texturePatternPoint) is sent with its
//   coordinates converted to this form by the engine before drawSphere.
//   c = sample(C, t) * paper (as in fragment_layout1) ; shade = 0.55 + 0.45 max(n.z, 0)
//   result (c.rgb * shade, c.a). "fragment_sphere_flip": red and blue exchanged.
// Backdrops on the square quad (corner (s, t)); ball coordinates
//   b = (2s - 1 - U.shiftx, 2t - 1 + U.shifty) / scale, r = |b| (ball radii)
// "fragment_corona": grey g = 0.05 + 0.45 exp(-8 max(r - 1, 0)); result (g, g, g, 1)
// "fragment_corona_egg", "fragment_corona_egg_rot": the ColorUniforms colour
//   of fragment buffer 1 (x, y, z, w) as (x w, y w, z w, w) over the whole quad
//   (the screen sends (R, G, B, 1), the export (B, G, R, A): it is written as is).
//
// ---------------------------------------------------------------------------
// Hyperbolic disc. "fragment_hyperbolic" (HypUniforms H buffer 0, C texture 0
// sampler 0, mask texture 1 sampler 1), on the square quad, corner (s, t):
//   z = (2s - 1 - H.shiftx, 1 - 2t - H.shifty) / H.scale       (y up)
//   |z|^2 >= 1: the target keeps d
//   w = M^-1(z) = (conj(A) z - B) / (A - conj(B) z), A = a + ib, B = c + id
//   (p, q, r) = the mask's image pixel (0, 0) as (R, G, B) bytes
//   fold: F = triangle O = 0, Q = (rQ, 0), R = rR (cos pi/p, sin pi/p) with
//     rQ = tanh(dQ/2), cosh dQ = (cos a cos b + cos c) / (sin a sin b),
//     rR = tanh(dR/2), cosh dR = (cos a cos c + cos b) / (sin a sin c),
//     a = pi/p, b = pi/q, c = pi/r; side QR lies on the circle K (centre m,
//     radius sqrt(|m|^2 - 1)) with 2 m.Q = |Q|^2 + 1, 2 m.R = |R|^2 + 1.
//     count = 0; repeat at most 48 times:
//       turn w about 0 by a multiple of 2pi/p so that arg w is in [-pi/p, pi/p)
//       if w.y < 0: w.y = -w.y, count += 1
//       if w lies inside K: invert w in K, count += 1; else stop
//   Klein: k(x) = 2x / (1 + |x|^2); (lQ, lR) solve k(w) = lQ k(Q) + lR k(R)
//   Euclidean triangle (O', Q', R') in C's coordinates by the mask's family
//   H.family (1 p4, 2 p6, 3 p3):
//     1: O' (0, 0),     Q' (0.5, 0.5),       R' (0.5, 0)          orders 4, 4, 2
//     2: O' (0.5, h),   Q' (0, 0.5773503),   R' (0, h)            orders 6, 3, 2
//     3: O' (0.5, h),   Q' (0.5, 0.2886751), R' (0, 0.5773503)    orders 3, 3, 3
//   e = O' + lQ (Q' - O') + lR (R' - O'); count odd: e = e mirrored in the
//   line O'Q' (the two mirror triangles make the pattern's rotational cell)
//   result sample(C, W(e)) with hexagonal W for families 2 and 3 (opaque).
// "fragment_hyperbolic_flip": red and blue exchanged.
// Masks "hypmask_*.png": 512 x 512, opaque; image pixel (0, 0) = (p, q, r);
//   pixel (1, 0) = (family, 0, 0); every other pixel (i, j) with disc point
//   x = ((2i + 1)/512 - 1, (2j + 1)/512 - 1) inside the unit disc holds
//   (round(255 e.u), round(255 e.v), count odd ? 255 : 0) for w = x (the
//   coarse lookup of the rule above), outside (0, 0, 0). The Metal pass always
//   folds; a coarse mode (OpenGL ES "quality" 0) may instead read e from the
//   mask pixel nearest to w.
// Sampling: sample() uses the bound sampler as the passes bind it (Metal: the
//   composite has a mip chain, trilinear; the screen tiles clamp to the edge,
//   the exports repeat). Flat areas and magnified views agree across engines
//   without mips.
//
// ---------------------------------------------------------------------------
// Layer functions
// - "vertex_brush": a BrushVertex (buffer 0) to its position; passes the
//   texture coordinate and, flat, the colour and modifier bits.
// - "fragment_brush": s = vertex colour * image colour of the brush texel
//   (texture 0, sampler 0). Eraser bit set: d * (1 - s) per channel, also
//   when glow is set; glow bit: d + s * s.a; neither: s + d * (1 - s.a).
//   Evaluated in bytes, as OpenGL ES blending into an RGBA8 layer on
//   llvmpipe: S = byte(s) per channel, D = the stored bytes, then
//     eraser  D' = m(D, 255 - S)
//     glow    D' = min(255, D + m(S, S.a))
//     normal  D' = min(255, S + m(D, 255 - S.a))
//   with byte(c) = 0 for c <= 0 or NaN, 255 for c >= 1, else c * 255 (float)
//   rounded to the nearest integer, ties to even; and
//   m(a, b) = (ab + (ab >> 8) + 128) >> 8 (a b / 255, one level low for
//   about 0.2 % of the pairs). The span and eight-lane forms give the same
//   bytes.
// - "vertex_tile": a QuadVertex (buffer 0) to its position and texture coordinate.
// - "fragment_clear": the ColorUniforms colour of fragment buffer 0, each
//   channel stored as byte(c) above (as OpenGL ES clears round it).
// - "fragment_tile": the texel of texture 0 at the texture coordinate.
// - "fragment_compose": layers in textures 0 to 3 stacked by premultiplied
//   source-over, texture 3 at the bottom, then 2, 1 and 0.
// - "fragment_compose_transp": layers 2, 1 and 0 over a transparent
//   background; the background layer 3 (colour and annotations) is left out.
#pragma once

#include <cstdint>

namespace rodozidi::mtl {
class Library;
struct StageBindings;
struct VertexOut;
}

namespace rodozidi {

void addDefaultShaderFunctions(mtl::Library& library);
void addLayerShaderFunctions(mtl::Library& library);
// Layout, marker, solid, egg and disc functions.
void addViewShaderFunctions(mtl::Library& library);
// "vertex_tile" and "vertex_marker": a QuadVertex's position and texture
// coordinate.
void vertexQuad(uint32_t vid, const mtl::StageBindings& b, mtl::VertexOut& out);

} // namespace rodozidi
