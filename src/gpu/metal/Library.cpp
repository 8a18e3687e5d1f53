/*
 * Holds the named shader functions, and helpers that fragment code uses while shading: a small
 * cache of levels of detail and a way to shade two spans split row by row. Vertex and fragment
 * functions share one map, so adding a name again replaces the earlier entry whichever kind it
 * was.
 */
#include "gpu/metal/Library.h"

#include "gpu/metal/Buffer.h"

#include <algorithm>

namespace rodozidi::mtl {

float FragmentIn::levelOfDetailFor(const Texture& texture, int i) const
{
    for (int k = 0; k < m_lodCount; ++k)
        if (m_lods[k].texture == &texture && m_lods[k].varying == i) return m_lods[k].lod;
    const float lod = levelOfDetail(texture, { ddx[i], ddx[i + 1] }, { ddy[i], ddy[i + 1] });
    // Once four entries are taken, further pairs of texture and varying are computed on every
    // call.
    if (m_lodCount < 4) m_lods[m_lodCount++] = { &texture, i, lod };
    return lod;
}

void shadePairApart(const StampShader& shader, const FragmentSpan& left, const FragmentSpan& right, const int* split)
{
    const size_t rows = static_cast<size_t>(std::max(0, left.rows));
    std::vector<int> x0s(2 * rows), counts(2 * rows);
    // With x0 = 10, count = 8 and split 13, left gets 3 pixels from 10 and right 5 from 13; split
    // 30 is clamped to 18 and leaves right none. The count must not be negative, as clamp needs x0
    // <= end.
    for (size_t i = 0; i < rows; ++i) {
        const int x0 = left.x0[i], end = x0 + left.count[i], mid = std::clamp(split[i], x0, end);
        x0s[i] = x0;
        counts[i] = mid - x0;
        x0s[rows + i] = mid;
        counts[rows + i] = end - mid;
    }
    FragmentSpan a = left, b = right;
    // The spans only point into the two vectors, which must therefore outlive both shade calls.
    a.x0 = x0s.data();
    a.count = counts.data();
    b.rows = left.rows;
    b.y0 = left.y0;
    b.x0 = x0s.data() + rows;
    b.count = counts.data() + rows;
    shader.shade(a);
    shader.shade(b);
}

void Library::addVertexFunction(const std::string& name, VertexFunctionInfo info)
{
    info.varyingCount = std::clamp(info.varyingCount, 0, kMaxVaryings);
    info.flatCount = std::clamp(info.flatCount, 0, kMaxFlats);
    m_functions[name] = std::make_shared<Function>(name, info);
}

void Library::addFragmentFunction(const std::string& name, FragmentFunctionInfo info)
{
    m_functions[name] = std::make_shared<Function>(name, info);
}

std::shared_ptr<Function> Library::newFunction(const std::string& name) const
{
    auto it = m_functions.find(name);
    // Callers share the stored object, which stays alive for them even if its name is replaced
    // later.
    return it == m_functions.end() ? nullptr : it->second;
}

std::vector<std::string> Library::functionNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, f] : m_functions) names.push_back(name);
    return names;
}

} // namespace rodozidi::mtl
