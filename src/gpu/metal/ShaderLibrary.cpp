#include "gpu/metal/ShaderLibrary.h"

#include "gpu/metal/Lanes8.h"
#include "gpu/metal/Library.h"
#include "gpu/metal/MetalRecords.h"

namespace rodozidi {

using namespace mtl;

namespace {

void vertexBrush(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const BrushVertex v = b.fetch<BrushVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
    for (int i = 0; i < 4; ++i) out.flat[i] = v.color[i];
    out.flat[4] = static_cast<float>(v.modif & 3);
}

bool fragmentBrush(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const float4 t = in.sample(b, 0, 0, 0);
    const float4 texel { t.z, t.y, t.x, t.w };
    const float4 s = float4 { in.flat[0], in.flat[1], in.flat[2], in.flat[3] } * texel;
    const int modif = static_cast<int>(in.flat[4]);
    const float4 d = in.destination;
    if (modif & 2)
        out = { d.x * (1.0f - s.x), d.y * (1.0f - s.y), d.z * (1.0f - s.z), d.w * (1.0f - s.w) };
    else if (modif & 1)
        out = d + s * s.w;
    else
        out = s + d * (1.0f - s.w);
    return true;
}

void vertexTile(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const QuadVertex v = b.fetch<QuadVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
}

bool clearColour(const StageBindings& b, float4& out)
{
    const ColorUniforms u = b.fetch<ColorUniforms>(0);
    out = { u.color[0], u.color[1], u.color[2], u.color[3] };
    return true;
}

bool fragmentClear(const FragmentIn&, const StageBindings& b, float4& out) { return clearColour(b, out); }

bool fragmentTile(const FragmentIn& in, const StageBindings& b, float4& out)
{
    out = in.sample(b, 0, 0, 0);
    return true;
}

inline float4 over(float4 top, float4 below) { return top + below * (1.0f - top.w); }

bool fragmentCompose(const FragmentIn& in, const StageBindings& b, float4& out)
{
    float4 c = in.sample(b, 3, 0, 0);
    c = over(in.sample(b, 2, 0, 0), c);
    c = over(in.sample(b, 1, 0, 0), c);
    out = over(in.sample(b, 0, 0, 0), c);
    return true;
}

bool fragmentComposeTransp(const FragmentIn& in, const StageBindings& b, float4& out)
{
    float4 c = in.sample(b, 2, 0, 0);
    c = over(in.sample(b, 1, 0, 0), c);
    out = over(in.sample(b, 0, 0, 0), c);
    return true;
}

// Row forms of the two compositions: the same operations on the texels.
// layers: 4 (texture 3 at the bottom) or 3 (textures 2, 1, 0).
void composePixels(const AlignedRow& r, int layers, int from)
{
    for (int i = from; i < r.count; ++i) {
        const size_t o = static_cast<size_t>(i) * 4;
        int t = layers - 1;
        float4 c = loadUnormPixel(r.textures[t] + o, r.texturesBGRA[t]);
        while (t-- > 0) c = over(loadUnormPixel(r.textures[t] + o, r.texturesBGRA[t]), c);
        storeUnormPixel(r.destination + o, c, r.destinationBGRA);
    }
}

#if RODOZIDI_LANES8
// Eight pixels per step; returns how many pixels it did.
__attribute__((target("avx2,fma"))) int composePixels8(const AlignedRow& r, int layers)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    int i = 0;
    for (; i + 8 <= r.count; i += 8) {
        const size_t o = static_cast<size_t>(i) * 4;
        int t = layers - 1;
        __m256 c[4], top[4];
        wide::load(r.textures[t] + o, r.texturesBGRA[t], c);
        while (t-- > 0) {
            wide::load(r.textures[t] + o, r.texturesBGRA[t], top);
            const __m256 keep = _mm256_sub_ps(one, top[3]);
            for (int k = 0; k < 4; ++k) c[k] = _mm256_add_ps(top[k], _mm256_mul_ps(c[k], keep));
        }
        wide::store(r.destination + o, c, r.destinationBGRA, 8);
    }
    return i;
}
#endif

void composeLayers(const AlignedRow& r, int layers)
{
    int done = 0;
#if RODOZIDI_LANES8
    if (wide::enabled()) done = composePixels8(r, layers);
#endif
    composePixels(r, layers, done);
}

void composeRow(const AlignedRow& r) { composeLayers(r, 4); }
void composeTranspRow(const AlignedRow& r) { composeLayers(r, 3); }

} // namespace

void addLayerShaderFunctions(Library& library)
{
    library.addVertexFunction("vertex_brush", { vertexBrush, 2, 5 });
    library.addFragmentFunction("fragment_brush", { fragmentBrush });
    library.addVertexFunction("vertex_tile", { vertexTile, 2, 0 });
    library.addFragmentFunction("fragment_clear", { fragmentClear, clearColour });
    FragmentFunctionInfo tile { fragmentTile };
    tile.copiesTexture = 0;
    tile.copyVarying = 0;
    library.addFragmentFunction("fragment_tile", tile);
    FragmentFunctionInfo compose { fragmentCompose };
    compose.alignedRow = composeRow;
    compose.alignedTextures = 0b1111;
    library.addFragmentFunction("fragment_compose", compose);
    FragmentFunctionInfo composeTransp { fragmentComposeTransp };
    composeTransp.alignedRow = composeTranspRow;
    composeTransp.alignedTextures = 0b0111;
    library.addFragmentFunction("fragment_compose_transp", composeTransp);
}

void addDefaultShaderFunctions(Library& library)
{
    addLayerShaderFunctions(library);
    addViewShaderFunctions(library);
}

} // namespace rodozidi
